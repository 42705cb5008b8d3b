import {
  DefaultTooltipContent,
  useChartHeight,
  usePlotArea,
  type TooltipContentProps,
  type TooltipPayloadEntry,
} from 'recharts';
import { pointValue, type ChartPoint } from './chartPoints';
import type { ChartSeries } from './LogChart';

// The library's entry: 4 px above and below a line of 12 px type. A tight entry is one line of 15 px; the box
// around the entries holds a 1 px border, 10 px of padding and the time on a line of its own.
const roomyEntryPx = 24;
const tightLinePx = 15;
const boxPx = 2 + 2 * 10 + tightLinePx;

/** Entries to a column of tight lines, or none while the library's own list fits within `roomPx` of height. */
export function tightRows(entries: number, roomPx: number): number | undefined {
  if (boxPx + entries * roomyEntryPx <= roomPx) return undefined;
  return Math.max(1, Math.floor((roomPx - boxPx) / tightLinePx));
}

// The library's own box, before the chart's look is laid over it.
const libraryBoxStyle = { margin: 0, padding: 10, whiteSpace: 'nowrap' } as const;

/**
 * The tooltip of a chart: each label's number at the point under the pointer, in row order, in the library's
 * own look. It stays within the chart: the library keeps it inside the plot's width and no higher than the
 * plot's top, so it is made no wider than the plot and no taller than the chart below that top. The chart is
 * handed it as an element, which the library completes with its own props: one component from drawing to drawing.
 */
export function SeriesTooltip({
  points,
  series,
  topMarginPx,
  ...props
}: Partial<TooltipContentProps> & { points: ChartPoint[]; series: readonly ChartSeries[]; topMarginPx: number }) {
  const chartHeight = useChartHeight();
  const plot = usePlotArea();
  const point = props.active ? points.find(({ time }) => time === String(props.label)) : undefined;
  if (!point) return null;
  const payload: TooltipPayloadEntry[] = [];
  for (const { label, color } of series) {
    const value = pointValue(point, label);
    if (typeof value !== 'number') continue;
    payload.push({ name: label, value, color, dataKey: label, payload: point, graphicalItemId: label });
  }
  const rows = tightRows(payload.length, (chartHeight ?? Infinity) - topMarginPx);
  if (rows === undefined) {
    return <DefaultTooltipContent {...(props as TooltipContentProps)} payload={payload} itemSorter={undefined} />;
  }
  return (
    <div
      className="recharts-default-tooltip"
      style={{ ...libraryBoxStyle, ...props.contentStyle, lineHeight: `${tightLinePx}px`, maxWidth: plot?.width }}
    >
      <p className="recharts-tooltip-label" style={{ margin: 0 }}>
        {props.label}
      </p>
      <ul
        className="recharts-tooltip-item-list grid grid-flow-col gap-x-3"
        style={{
          padding: 0,
          margin: 0,
          gridTemplateRows: `repeat(${rows}, ${tightLinePx}px)`,
          gridAutoColumns: 'minmax(0, max-content)',
        }}
      >
        {payload.map((entry, index) => (
          <li key={index} className="recharts-tooltip-item truncate" style={{ color: entry.color }}>
            <span className="recharts-tooltip-item-name">{entry.name}</span>
            <span className="recharts-tooltip-item-separator"> : </span>
            <span className="recharts-tooltip-item-value">{entry.value}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
