import type { ChartPoint } from './chartPoints';
import { liveFigures } from './figures';
import { LogChart, type ChartKind } from './LogChart';
import { RecordingPanel } from './RecordingPanel';
import { durationText, seriesColor } from './loggerTexts';

interface LivePanelProps {
  sessionName: string;
  labels: string[];
  points: ChartPoint[];
  elapsedMs: number;
  kind: ChartKind;
  onKindChange: (kind: ChartKind) => void;
}

export function liveFigureText(count: number, min: number, max: number, mean: number): string {
  return `Records: ${count.toLocaleString()}  Min: ${min.toFixed(2)}  Max: ${max.toFixed(2)}  Gem: ${mean.toFixed(2)}`;
}

export function LivePanel({ sessionName, labels, points, elapsedMs, kind, onKindChange }: LivePanelProps) {
  const colorOf = (label: string) => seriesColor(labels.indexOf(label));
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
          <span className="h-2 w-2 animate-pulse rounded-full bg-[#EF4444]" />
          {`REC ${durationText(elapsedMs)}`}
        </span>
      }
      chart={
        points.length >= 2 && (
          <LogChart
            points={points}
            series={labels.map((label) => ({ label, color: colorOf(label) }))}
            kind={kind}
            height={192}
            strokeWidth={2}
            animate={false}
          />
        )
      }
    />
  );
}
