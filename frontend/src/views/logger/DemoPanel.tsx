import { useMemo } from 'react';
import type { DemoLogPoint } from '../../stores/demoData';
import { chartPoint } from './chartPoints';
import { demoSample, demoVoltageFigures } from './figures';
import { LogChart, type ChartKind } from './LogChart';
import { RecordingPanel } from './RecordingPanel';

const demoSeries = [
  { label: 'Voltage L1', color: '#3B82F6' },
  { label: 'Frequency', color: '#22C55E' },
] as const;

function demoChartPoint(point: DemoLogPoint) {
  return chartPoint(point.time, demoSeries.map(({ label }): [string, number] => [label, point[label]]));
}

interface DemoPanelProps {
  points: DemoLogPoint[];
  kind: ChartKind;
  onKindChange: (kind: ChartKind) => void;
}

export function DemoPanel({ points, kind, onKindChange }: DemoPanelProps) {
  const sample = useMemo(() => demoSample(points), [points]);
  const chartPoints = useMemo(() => sample.map(demoChartPoint), [sample]);
  const { min, max, mean } = demoVoltageFigures(sample);
  const text = `Records: ${points.length.toLocaleString()}  Min: ${min.toFixed(1)}  Max: ${max.toFixed(1)}  Gem: ${mean.toFixed(1)}`;
  return (
    <RecordingPanel
      sessionName="SDM72D-M Log"
      figures={[{ key: 'demo', text }]}
      kind={kind}
      onKindChange={onKindChange}
      status={<span className="text-neutral-400">{`${points.length} records — 30 min`}</span>}
      chart={
        <LogChart
          points={chartPoints}
          series={demoSeries}
          kind={kind}
          height={192}
          strokeWidth={2}
          animate={false}
          timeLabels={10}
        />
      }
    />
  );
}
