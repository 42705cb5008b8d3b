import { memo, useMemo } from 'react';
import { Bar, BarChart, CartesianGrid, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { thinnedTicks, type ChartPoint } from './chartPoints';

export type ChartKind = 'line' | 'bar';

export interface ChartSeries {
  label: string;
  color: string;
}

interface LogChartProps {
  points: readonly object[];
  series: ChartSeries[];
  kind: ChartKind;
  height: number;
  strokeWidth: number;
  /** Off for live and demo charts; undefined keeps the library's own default. */
  animate?: boolean;
  /**
   * Thins the time labels to this many, spread evenly, the first and last among them; without it the labels
   * are thinned by their measured widths, which takes a while on every drawing.
   */
  timeLabels?: number;
}

// Labels may hold dots or brackets, which a text key would read as a path; a reader per label stays the same
// function between drawings.
const readers = new Map<string, (point: ChartPoint) => unknown>();
function readerOf(label: string): (point: ChartPoint) => unknown {
  let reader = readers.get(label);
  if (!reader) {
    reader = (point) => point[label];
    readers.set(label, reader);
  }
  return reader;
}

const tick = { fill: '#888', fontSize: 10 };
const tooltipStyle = { backgroundColor: '#262626', border: '1px solid #444', borderRadius: 8, fontSize: 12 };

function chartFrame(animate: boolean | undefined, ticks: string[] | undefined) {
  return [
    <CartesianGrid key="grid" strokeDasharray="3 3" stroke="#333" />,
    ticks ? (
      <XAxis key="x" dataKey="time" ticks={ticks} interval={0} tick={tick} />
    ) : (
      <XAxis key="x" dataKey="time" interval="preserveStartEnd" tick={tick} />
    ),
    <YAxis key="y" tick={tick} />,
    <Tooltip key="tooltip" contentStyle={tooltipStyle} isAnimationActive={animate} />,
  ];
}

/** Drawn again only when its points, series or look change, not on every drawing of the view around it. */
export const LogChart = memo(function LogChart({
  points,
  series,
  kind,
  height,
  strokeWidth,
  animate,
  timeLabels,
}: LogChartProps) {
  const data = points as ChartPoint[];
  const ticks = useMemo(() => (timeLabels ? thinnedTicks(data, timeLabels) : undefined), [data, timeLabels]);
  return (
    <ResponsiveContainer width="100%" height={height} initialDimension={{ width: 600, height }}>
      {kind === 'bar' ? (
        <BarChart data={data}>
          {chartFrame(animate, ticks)}
          {series.map(({ label, color }) => (
            <Bar key={label} dataKey={readerOf(label)} name={label} fill={color} isAnimationActive={animate} />
          ))}
        </BarChart>
      ) : (
        <LineChart data={data}>
          {chartFrame(animate, ticks)}
          {series.map(({ label, color }) => (
            <Line
              key={label}
              type="monotone"
              dataKey={readerOf(label)}
              name={label}
              stroke={color}
              strokeWidth={strokeWidth}
              dot={false}
              isAnimationActive={animate}
            />
          ))}
        </LineChart>
      )}
    </ResponsiveContainer>
  );
});
