// Chart points of the live recording and of a stored session: one point per clock text (live) or time stamp
// (stored), one number per label; a value that is not a finite number stays null and draws as a gap.
import type { LogDataPoint } from '../../types';
import { clockText } from './loggerTexts';

export interface ChartPoint {
  time: string;
  [label: string]: string | number | null;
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
  for (const { time, label, value } of values) {
    const last = next[next.length - 1];
    if (last?.time === time) next[next.length - 1] = { ...last, [label]: value };
    else next.push({ time, [label]: value });
  }
  return next.length > limit ? next.slice(next.length - limit) : next;
}

export interface SessionChart {
  points: ChartPoint[];
  labels: string[];
}

/** One point per distinct time stamp and the labels, both in order of first appearance among the rows. */
export function sessionChart(rows: LogDataPoint[]): SessionChart {
  const byTimestamp = new Map<number, ChartPoint>();
  const labels = new Set<string>();
  for (const row of rows) {
    let point = byTimestamp.get(row.timestamp);
    if (!point) {
      point = { time: clockText(row.timestamp) };
      byTimestamp.set(row.timestamp, point);
    }
    point[row.label] = chartValue(row.interpreted_value);
    labels.add(row.label);
  }
  return { points: [...byTimestamp.values()], labels: [...labels] };
}
