// Chart points of the live recording and of a stored session: one point per clock text (live) or time stamp
// (stored), one number per label; a value that is not a finite number stays null and draws as a gap.
import type { LogDataPoint } from '../../types';
import { clockText } from './loggerTexts';

/**
 * The numbers sit in a map of their own beside the clock text: a label is whatever the user typed ("time",
 * "__proto__", "" ...), which as a key of the point itself would replace the clock text or its prototype.
 */
export interface ChartPoint {
  time: string;
  values: ReadonlyMap<string, number | null>;
}

export function chartPoint(time: string, values: Iterable<[string, number | null]> = []): ChartPoint {
  return { time, values: new Map(values) };
}

/** A label's number in the point; undefined when the point holds none, null for a gap. */
export function pointValue(point: ChartPoint, label: string): number | null | undefined {
  return point.values.get(label);
}

export interface LiveValue {
  time: string;
  label: string;
  value: number | null;
}

export const livePointLimit = 100;

/** Two decimals, half up; null for anything that is not a finite number. */
export function chartValue(value: number | null): number | null {
  return value === null || !Number.isFinite(value) ? null : Math.round(value * 100) / 100;
}

/** The points after a batch of values: a value of the last point's second joins it, else it starts a new one. */
export function mergeLiveValues(points: ChartPoint[], values: LiveValue[], limit = livePointLimit): ChartPoint[] {
  if (values.length === 0) return points;
  const next = points.slice(-limit);
  // The last point of the given list is copied once before it changes; points made in this batch are not.
  let open: Map<string, number | null> | null = null;
  for (const { time, label, value } of values) {
    const last = next[next.length - 1];
    if (last?.time !== time) {
      open = new Map([[label, value]]);
      next.push({ time, values: open });
    } else {
      if (open === null) {
        open = new Map(last.values);
        next[next.length - 1] = { time, values: open };
      }
      open.set(label, value);
    }
  }
  return next.length > limit ? next.slice(next.length - limit) : next;
}

export interface SessionChart {
  points: ChartPoint[];
  labels: string[];
}

/** One point per distinct time stamp and the labels, both in order of first appearance among the rows. */
export function sessionChart(rows: LogDataPoint[]): SessionChart {
  const byTimestamp = new Map<number, { time: string; values: Map<string, number | null> }>();
  const labels = new Set<string>();
  for (const row of rows) {
    let point = byTimestamp.get(row.timestamp);
    if (!point) {
      point = { time: clockText(row.timestamp), values: new Map() };
      byTimestamp.set(row.timestamp, point);
    }
    point.values.set(row.label, chartValue(row.interpreted_value));
    labels.add(row.label);
  }
  return { points: [...byTimestamp.values()], labels: [...labels] };
}

export const chartBands = 500;

/**
 * The points a chart draws of a long series: per band of consecutive points, those that hold a label's smallest
 * and largest number, plus the first and last point, in order. Every point is looked at, so no peak is lost;
 * a band without numbers keeps its first point, a gap.
 */
export function chartSample(points: ChartPoint[], labels: string[], bands = chartBands): ChartPoint[] {
  if (points.length <= 2 * bands) return points;
  const kept = new Set<number>([0, points.length - 1]);
  const size = points.length / bands;
  for (let band = 0; band < bands; band++) {
    const start = Math.floor(band * size);
    const end = Math.floor((band + 1) * size);
    let found = false;
    for (const label of labels) {
      let low = -1;
      let high = -1;
      for (let index = start; index < end; index++) {
        const value = pointValue(points[index], label);
        if (typeof value !== 'number') continue;
        if (low < 0 || value < (pointValue(points[low], label) as number)) low = index;
        if (high < 0 || value > (pointValue(points[high], label) as number)) high = index;
      }
      if (low >= 0) {
        kept.add(low).add(high);
        found = true;
      }
    }
    if (!found) kept.add(start);
  }
  return [...kept].sort((a, b) => a - b).map((index) => points[index]);
}

/** At most `count` clock texts spread evenly over the points, the first and the last among them. */
export function thinnedTicks(points: ChartPoint[], count: number): string[] {
  if (points.length <= count) return points.map((point) => point.time);
  const ticks = new Set<string>();
  for (let tick = 0; tick < count; tick++) ticks.add(points[Math.round((tick * (points.length - 1)) / (count - 1))].time);
  return [...ticks];
}
