import { useMemo } from 'react';
import { useMotion } from '../../common/useMotion';
import { liveFigures } from './figures';
import { LogChart, type ChartKind } from './LogChart';
import { seriesColor } from './loggerTexts';
import { RecordingClock } from './RecordingClock';
import { RecordingPanel } from './RecordingPanel';
import { useLivePointList, type LivePoints } from './useLivePoints';
import { useThrottledValue } from './useThrottledValue';

const chartRedrawMs = 500;
const liveTimeLabels = 10;

interface LivePanelProps {
  sessionName: string;
  labels: string[];
  livePoints: LivePoints;
  startedAt: number;
  kind: ChartKind;
  onKindChange: (kind: ChartKind) => void;
}

function liveFigureText(count: number, min: number, max: number, mean: number): string {
  return `Records: ${count.toLocaleString()}  Min: ${min.toFixed(2)}  Max: ${max.toFixed(2)}  Gem: ${mean.toFixed(2)}`;
}

function RecordingDot() {
  const dot = useMotion<HTMLSpanElement>('glow');
  return <span ref={dot} className="h-2 w-2 rounded-full bg-[#EF4444]" />;
}

export function LivePanel({ sessionName, labels, livePoints, startedAt, kind, onKindChange }: LivePanelProps) {
  const points = useLivePointList(livePoints);
  const colorOf = (label: string) => seriesColor(labels.indexOf(label));
  const labelsKey = labels.join('\n');
  // The same series while the labels' texts stay, so the chart is not drawn again when the view around it is.
  const series = useMemo(() => labels.map((label, index) => ({ label, color: seriesColor(index) })), [labelsKey]);
  // Drawing fifty series takes a while, and a point stands for a whole clock second: the chart follows the
  // points at most twice a second, the figures at once.
  const chartPoints = useThrottledValue(points, chartRedrawMs);
  const figures = liveFigures(points, labels).map((figure) => ({
    key: figure.label,
    label: figure.label,
    color: colorOf(figure.label),
    text: liveFigureText(figure.count, figure.min, figure.max, figure.mean),
  }));
  return (
    <RecordingPanel
      sessionName={sessionName}
      figures={figures}
      kind={kind}
      onKindChange={onKindChange}
      status={
        <span className="flex items-center gap-2 font-mono text-[#EF4444]">
          <RecordingDot />
          <RecordingClock startedAt={startedAt} />
        </span>
      }
      chart={
        chartPoints.length >= 2 && (
          <LogChart
            points={chartPoints}
            series={series}
            kind={kind}
            height={192}
            strokeWidth={2}
            animate={false}
            timeLabels={liveTimeLabels}
          />
        )
      }
    />
  );
}
