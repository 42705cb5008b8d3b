import { describe, expect, it } from 'vitest';
import type { LogDataPoint } from '../../types';
import {
  chartPoint,
  chartSample,
  chartValue,
  mergeLiveValues,
  sessionChart,
  thinnedTicks,
  type ChartPoint,
} from './chartPoints';

const point = (time: string, values: Record<string, number | null> = {}) => chartPoint(time, Object.entries(values));

describe('chartValue', () => {
  it.each([
    [230.256, 230.26],
    [230.254, 230.25],
    [0.125, 0.13],
    [-0.125, -0.12],
    [50, 50],
    [null, null],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
  ])('%s becomes %s', (value, expected) => {
    expect(chartValue(value)).toBe(expected);
  });
});

describe('mergeLiveValues', () => {
  it('joins values of the same clock second into one point, the latest value of a label winning', () => {
    const points = mergeLiveValues(
      [],
      [
        { time: '10:00:00', label: 'V', value: 230 },
        { time: '10:00:00', label: 'F', value: 50 },
        { time: '10:00:00', label: 'V', value: 231 },
        { time: '10:00:01', label: 'V', value: 232 },
      ],
    );
    expect(points).toEqual([point('10:00:00', { V: 231, F: 50 }), point('10:00:01', { V: 232 })]);
    // A later batch in the same second still joins the last point, and leaves the earlier list's point alone.
    expect(mergeLiveValues(points, [{ time: '10:00:01', label: 'F', value: null }]).at(-1)).toEqual(
      point('10:00:01', { V: 232, F: null }),
    );
    expect(points.at(-1)).toEqual(point('10:00:01', { V: 232 }));
  });

  it.each(['time', '__proto__', 'constructor', 'toString', 'values', ''])(
    'keeps the label %j as a series of its own beside the clock text',
    (label) => {
      const points = mergeLiveValues(
        [],
        [
          { time: '10:00:00', label, value: 7 },
          { time: '10:00:00', label: 'V', value: 230 },
          { time: '10:00:01', label, value: 8 },
        ],
      );
      expect(points.map(({ time }) => time)).toEqual(['10:00:00', '10:00:01']);
      expect(points.map(({ values }) => [...values])).toEqual([
        [
          [label, 7],
          ['V', 230],
        ],
        [[label, 8]],
      ]);
    },
  );

  it('keeps the last 100 points and leaves the given list alone', () => {
    const before: ChartPoint[] = Array.from({ length: 100 }, (_, index) => point(`t${index}`, { V: index }));
    const after = mergeLiveValues(before, [
      { time: 't100', label: 'V', value: 100 },
      { time: 't101', label: 'V', value: 101 },
    ]);
    expect(after).toHaveLength(100);
    expect(after[0].time).toBe('t2');
    expect(after.at(-1)).toEqual(point('t101', { V: 101 }));
    expect(before).toHaveLength(100);
    expect(before[0].time).toBe('t0');
  });
});

describe('sessionChart', () => {
  const row = (timestamp: number, label: string, interpreted_value: number | null): LogDataPoint => ({
    timestamp,
    address: 0,
    fc: 4,
    raw_value: 0,
    interpreted_value,
    label,
  });

  it('gives one point per time stamp and the labels in order of first appearance', () => {
    const base = new Date(2025, 10, 3, 14, 5, 9).getTime();
    const chart = sessionChart([
      row(base, 'Frequency', 50.016),
      row(base, 'Voltage L1', 230.1),
      row(base + 250, 'Frequency', 49.994),
      row(base + 250, 'Voltage L1', null),
      row(base + 1000, 'Power', 10),
    ]);
    expect(chart.labels).toEqual(['Frequency', 'Voltage L1', 'Power']);
    expect(chart.points).toEqual([
      point('14:05:09', { Frequency: 50.02, 'Voltage L1': 230.1 }),
      point('14:05:09', { Frequency: 49.99, 'Voltage L1': null }),
      point('14:05:10', { Power: 10 }),
    ]);
  });

  it('keeps labels that name properties apart from the clock text, each as its own series', () => {
    const base = new Date(2025, 10, 3, 14, 5, 9).getTime();
    const labels = ['time', '__proto__', 'constructor', 'toString', ''];
    const chart = sessionChart(
      [base, base + 1000].flatMap((timestamp, cycle) =>
        labels.map((label, index) => row(timestamp, label, 10 * cycle + index)),
      ),
    );
    expect(chart.labels).toEqual(labels);
    expect(chart.points.map(({ time }) => time)).toEqual(['14:05:09', '14:05:10']);
    expect(chart.points.map(({ values }) => labels.map((label) => values.get(label)))).toEqual([
      [0, 1, 2, 3, 4],
      [10, 11, 12, 13, 14],
    ]);
  });
});

describe('chartSample', () => {
  const series = (values: (number | null)[], prefix = 't'): ChartPoint[] =>
    values.map((value, index) => point(`${prefix}${index}`, { V: value }));

  it('keeps short series as they are', () => {
    const points = series([1, 2, 3, 4]);
    expect(chartSample(points, ['V'], 2)).toBe(points);
  });

  it('keeps per band the smallest and largest value, and the first and last point', () => {
    const points = series([5, 9, 1, 5, 5, 5, 7, 5, 5, 2, 8, 5, 5, 5, 5, 6]);
    const kept = chartSample(points, ['V'], 4).map((point) => point.time);
    expect(kept).toEqual(['t0', 't1', 't2', 't4', 't6', 't9', 't10', 't12', 't15']);
  });

  it('keeps the extremes of every label and a gap for a band without numbers', () => {
    const points: ChartPoint[] = [
      ...[1, 3, 2, 2].map((value, index) => point(`t${index}`, { V: value, F: [7, 7, 0, 7][index] })),
      ...series([null, null, null, null], 'g'),
      ...series([4, 4, 4, 4], 'e'),
    ];
    const kept = chartSample(points, ['V', 'F'], 3).map((point) => point.time);
    expect(kept).toEqual(['t0', 't1', 't2', 'g0', 'e0', 'e3']);
  });
});

describe('thinnedTicks', () => {
  const points = (count: number): ChartPoint[] => Array.from({ length: count }, (_, index) => point(`t${index}`));

  it.each([
    [3, 10, ['t0', 't1', 't2']],
    [100, 4, ['t0', 't33', 't66', 't99']],
    [11, 3, ['t0', 't5', 't10']],
    [0, 10, []],
  ])('%d points thinned to %d labels', (count, labels, ticks) => {
    expect(thinnedTicks(points(count), labels)).toEqual(ticks);
  });
});
