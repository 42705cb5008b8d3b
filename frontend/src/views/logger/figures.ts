// Running figures of the live panel, statistics of a stored session and the demo sample.
import type { DemoLogPoint } from '../../stores/demoData';
import type { LogDataPoint } from '../../types';
import { pointValue, type ChartPoint } from './chartPoints';

export interface LiveFigure {
  label: string;
  count: number;
  min: number;
  max: number;
  mean: number;
}

interface Tally {
  count: number;
  sum: number;
  min: number;
  max: number;
}

function addTo(tallies: Map<string, Tally>, label: string, value: number): Tally {
  let tally = tallies.get(label);
  if (!tally) {
    tally = { count: 0, sum: 0, min: value, max: value };
    tallies.set(label, tally);
  }
  tally.count += 1;
  tally.sum += value;
  tally.min = Math.min(tally.min, value);
  tally.max = Math.max(tally.max, value);
  return tally;
}

/** Per label with a number in some point, in the order first met (points oldest first, labels in row order). */
export function liveFigures(points: ChartPoint[], labels: string[]): LiveFigure[] {
  const tallies = new Map<string, Tally>();
  for (const point of points) {
    for (const label of labels) {
      const value = pointValue(point, label);
      if (typeof value === 'number') addTo(tallies, label, value);
    }
  }
  return [...tallies].map(([label, { count, sum, min, max }]) => ({ label, count, min, max, mean: sum / count }));
}

export interface LabelStatistics {
  label: string;
  count: number;
  min: number | null;
  max: number | null;
  mean: number | null;
  sd: number | null;
}

/** Per label, in order of first appearance: min, max, mean and population SD of its finite values. */
export function sessionStatistics(rows: LogDataPoint[]): LabelStatistics[] {
  const values = new Map<string, number[]>();
  for (const row of rows) {
    let list = values.get(row.label);
    if (!list) {
      list = [];
      values.set(row.label, list);
    }
    const value = row.interpreted_value;
    if (value !== null && Number.isFinite(value)) list.push(value);
  }
  return [...values].map(([label, list]) => {
    if (list.length === 0) return { label, count: 0, min: null, max: null, mean: null, sd: null };
    let sum = 0;
    let min = list[0];
    let max = list[0];
    for (const value of list) {
      sum += value;
      if (value < min) min = value;
      if (value > max) max = value;
    }
    const mean = sum / list.length;
    let squares = 0;
    for (const value of list) squares += (value - mean) ** 2;
    return { label, count: list.length, min, max, mean, sd: Math.sqrt(squares / list.length) };
  });
}

/** Every fifth demo point, from the first. */
export function demoSample(points: DemoLogPoint[]): DemoLogPoint[] {
  return points.filter((_, index) => index % 5 === 0);
}

export interface DemoFigures {
  min: number;
  max: number;
  mean: number;
}

export function demoVoltageFigures(sample: DemoLogPoint[]): DemoFigures {
  if (sample.length === 0) return { min: 0, max: 0, mean: 0 };
  const voltages = sample.map((point) => point['Voltage L1']);
  const mean = voltages.reduce((sum, value) => sum + value, 0) / voltages.length;
  return { min: Math.min(...voltages), max: Math.max(...voltages), mean };
}
