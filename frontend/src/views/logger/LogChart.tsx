import { memo, useMemo } from 'react';
import {
  Bar,
  BarChart,
  CartesianGrid,
  Curve,
  DefaultZIndexes,
  Dot,
  Layer,
  Line,
  LineChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
  ZIndexLayer,
  useActiveTooltipLabel,
  usePlotArea,
  useXAxisScale,
  useYAxisScale,
} from 'recharts';
import { pointValue, thinnedTicks, type ChartPoint } from './chartPoints';
import { SeriesTooltip } from './SeriesTooltip';

export type ChartKind = 'line' | 'bar';

export interface ChartSeries {
  label: string;
  color: string;
}

interface LogChartProps {
  points: ChartPoint[];
  series: readonly ChartSeries[];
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

// Labels may hold dots or brackets, which a text key would read as a path, or name a property of the point; a
// reader per label stays the same function between drawings.
const readers = new Map<string, (point: ChartPoint) => unknown>();
function readerOf(label: string): (point: ChartPoint) => unknown {
  let reader = readers.get(label);
  if (!reader) {
    reader = (point) => pointValue(point, label);
    readers.set(label, reader);
  }
  return reader;
}

const tick = { fill: '#888', fontSize: 10 };
// The last time label stands centred on the plot's right edge: room for its second half ("14:05:09" at size 10).
export const chartMargin = { top: 5, right: 28, bottom: 5, left: 5 };
// The library's time axis: its height below the plot, its line's colour, a tick line's length and the gap below it.
const timeAxisPx = 30;
const axisStroke = '#666';
const tickLinePx = 6;
const tickGapPx = 2;
const labelledMargin = { ...chartMargin, bottom: chartMargin.bottom + timeAxisPx };
const tooltipStyle = { backgroundColor: '#262626', border: '1px solid #444', borderRadius: 8, fontSize: 12 };

/**
 * The chart's time axis: the library's, which thins its labels by their measured widths, or the given labels
 * drawn as the library would draw them, below a plot made as high as the library's axis leaves it.
 */
function timeAxis(ticks: string[] | undefined, band: boolean) {
  return ticks
    ? [<XAxis key="x" dataKey="time" interval={0} hide />, <TimeAxis key="time" ticks={ticks} band={band} />]
    : [<XAxis key="x" dataKey="time" interval="preserveStartEnd" tick={tick} />];
}

const marginOf = (ticks: string[] | undefined) => (ticks ? labelledMargin : chartMargin);

const gridLook = { strokeDasharray: '3 3', stroke: '#333' };
// The library's grid of bars also marks the plot's left and right edges, which lines at given labels leave out.
const plotEdges = ({ offset }: { offset: { left?: number; width?: number } }) => {
  const left = offset.left ?? 0;
  return [left, left + (offset.width ?? 0)];
};

/** The smallest and largest number of a point among the labels; none when it holds no number. */
function pointRange(point: ChartPoint, labels: readonly string[]): [number, number] | undefined {
  let low = Infinity;
  let high = -Infinity;
  for (const label of labels) {
    const value = pointValue(point, label);
    if (typeof value !== 'number') continue;
    if (value < low) low = value;
    if (value > high) high = value;
  }
  return low <= high ? [low, high] : undefined;
}

interface CurvesProps {
  points: ChartPoint[];
  series: readonly ChartSeries[];
}

/**
 * One monotone curve per label on the chart's own scales; a point without a number for a label is a gap. The
 * curves carry the class names of the library's lines, so that the chart reads the same either way.
 */
function SeriesCurves({ points, series, strokeWidth }: CurvesProps & { strokeWidth: number }) {
  const x = useXAxisScale();
  const y = useYAxisScale();
  if (!x || !y) return null;
  const xs = points.map((point) => x(point.time) as number);
  const curves = series.map(({ label, color }) => (
    <Layer key={label} className="recharts-line">
      <Curve
        className="recharts-line-curve"
        type="monotone"
        points={points.map((point, index) => {
          const value = pointValue(point, label);
          return { x: xs[index], y: typeof value === 'number' ? (y(value) as number) : null };
        })}
        stroke={color}
        strokeWidth={strokeWidth}
        fill="none"
      />
    </Layer>
  ));
  return <ZIndexLayer zIndex={DefaultZIndexes.line}>{curves}</ZIndexLayer>;
}

/** The dots on the curves at the point under the pointer, as the library marks a line's active point. */
function ActiveDots({ points, series }: CurvesProps) {
  const x = useXAxisScale();
  const y = useYAxisScale();
  const active = useActiveTooltipLabel();
  const point = active === undefined ? undefined : points.find((candidate) => candidate.time === active);
  if (!x || !y || !point) return null;
  const cx = x(point.time) as number;
  const dots = series.map(({ label, color }) => {
    const value = pointValue(point, label);
    if (typeof value !== 'number') return null;
    return (
      <Layer key={label} className="recharts-active-dot">
        <Dot cx={cx} cy={y(value) as number} r={4} fill={color} strokeWidth={2} stroke="#fff" />
      </Layer>
    );
  });
  return <ZIndexLayer zIndex={DefaultZIndexes.activeDot}>{dots}</ZIndexLayer>;
}

/**
 * The time axis of a live chart, drawn as the library draws it. Labels handed to the library's axis change with
 * every point: the chart's store then takes the axis as new, and each new label's text is measured in the page.
 */
function TimeAxis({ ticks, band }: { ticks: readonly string[]; band: boolean }) {
  const x = useXAxisScale();
  const plot = usePlotArea();
  if (!x || !plot) return null;
  const y = plot.y + plot.height;
  // A bar's label stands below the middle of its band.
  const position = band ? ({ position: 'middle' } as const) : undefined;
  const at = ticks.map((time) => [time, x(time, position) as number] as const);
  return (
    <ZIndexLayer zIndex={DefaultZIndexes.axis}>
      <Layer className="recharts-cartesian-axis recharts-xAxis xAxis">
        <line
          className="recharts-cartesian-axis-line"
          stroke={axisStroke}
          fill="none"
          x1={plot.x}
          y1={y}
          x2={plot.x + plot.width}
          y2={y}
        />
        <g className="recharts-cartesian-axis-ticks recharts-xAxis-ticks">
          <ZIndexLayer zIndex={DefaultZIndexes.label}>
            <g className="recharts-cartesian-axis-tick-labels recharts-xAxis-tick-labels">
              {at.map(([time, left]) => (
                <Layer key={time} className="recharts-cartesian-axis-tick-label">
                  <text
                    className="recharts-text recharts-cartesian-axis-tick-value"
                    x={left}
                    y={y + tickLinePx + tickGapPx}
                    stroke="none"
                    fill={tick.fill}
                    fontSize={tick.fontSize}
                    textAnchor="middle"
                  >
                    <tspan x={left} dy="0.71em">
                      {time}
                    </tspan>
                  </text>
                </Layer>
              ))}
            </g>
          </ZIndexLayer>
          <g className="recharts-cartesian-axis-tick-lines recharts-xAxis-tick-lines">
            {at.map(([time, left]) => (
              <Layer key={time} className="recharts-cartesian-axis-tick">
                <line
                  className="recharts-cartesian-axis-tick-line"
                  stroke={axisStroke}
                  fill="none"
                  x1={left}
                  y1={y + tickLinePx}
                  x2={left}
                  y2={y}
                />
              </Layer>
            ))}
          </g>
        </g>
      </Layer>
    </ZIndexLayer>
  );
}

// With no series of its own the library finds nothing to show and keeps the tooltip's box hidden; the content
// decides instead, and draws nothing while the pointer is away.
const curvesTooltipBox = { visibility: 'visible' } as const;

/**
 * The lines of a chart without animation. A <Line> per label makes the chart's store derive and redraw every
 * series anew on each drawing, several times the cost of the curves themselves with fifty labels, so the
 * curves are drawn on the chart's scales and the vertical axis is given each point's range to fit itself to.
 */
function CurvesChart({
  points,
  series,
  strokeWidth,
  ticks,
  content,
}: CurvesProps & { strokeWidth: number; ticks: string[] | undefined; content: JSX.Element }) {
  const labels = useMemo(() => series.map(({ label }) => label), [series]);
  const range = useMemo(() => (point: ChartPoint) => pointRange(point, labels), [labels]);
  return (
    <LineChart data={points} margin={marginOf(ticks)}>
      <CartesianGrid {...gridLook} verticalValues={ticks} />
      {timeAxis(ticks, false)}
      <YAxis dataKey={range} tick={tick} />
      <Tooltip
        content={content}
        contentStyle={tooltipStyle}
        wrapperStyle={curvesTooltipBox}
        isAnimationActive={false}
      />
      <SeriesCurves points={points} series={series} strokeWidth={strokeWidth} />
      <ActiveDots points={points} series={series} />
    </LineChart>
  );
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
  const ticks = useMemo(() => (timeLabels ? thinnedTicks(points, timeLabels) : undefined), [points, timeLabels]);
  const content = <SeriesTooltip points={points} series={series} topMarginPx={chartMargin.top} />;
  const frame = [
    <CartesianGrid key="grid" {...gridLook} verticalValues={ticks} />,
    ticks && kind === 'bar' && (
      <CartesianGrid key="edges" {...gridLook} horizontal={false} verticalCoordinatesGenerator={plotEdges} />
    ),
    ...timeAxis(ticks, kind === 'bar'),
    <YAxis key="y" tick={tick} />,
    <Tooltip key="tooltip" content={content} contentStyle={tooltipStyle} isAnimationActive={animate} />,
  ];
  let chart;
  if (kind === 'bar') {
    chart = (
      <BarChart data={points} margin={marginOf(ticks)}>
        {frame}
        {series.map(({ label, color }) => (
          <Bar key={label} dataKey={readerOf(label)} name={label} fill={color} isAnimationActive={animate} />
        ))}
      </BarChart>
    );
  } else if (animate === false) {
    chart = (
      <CurvesChart points={points} series={series} strokeWidth={strokeWidth} ticks={ticks} content={content} />
    );
  } else {
    chart = (
      <LineChart data={points} margin={marginOf(ticks)}>
        {frame}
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
    );
  }
  return (
    <ResponsiveContainer width="100%" height={height} initialDimension={{ width: 600, height }}>
      {chart}
    </ResponsiveContainer>
  );
});
