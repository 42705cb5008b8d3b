import { describe, expect, it } from 'vitest';
import { generateLogPoints } from '../../stores/demoData';
import type { LogDataPoint } from '../../types';
import { chartPoint } from './chartPoints';
import { demoSample, demoVoltageFigures, liveFigures, sessionStatistics } from './figures';

describe('liveFigures', () => {
  it('counts only numbers, in the order the labels are first met', () => {
    const figures = liveFigures(
      [
        chartPoint('a', [['F', 50]]),
        chartPoint('b', [
          ['V', 230],
          ['F', null],
        ]),
        chartPoint('c', [
          ['V', 232],
          ['F', 49],
        ]),
      ],
      ['V', 'F', 'P'],
    );
    expect(figures).toEqual([
      { label: 'F', count: 2, min: 49, max: 50, mean: 49.5 },
      { label: 'V', count: 2, min: 230, max: 232, mean: 231 },
    ]);
  });

  it('counts labels that name properties of an object, and none that no point holds', () => {
    const labels = ['time', '__proto__', 'constructor', 'toString', ''];
    const points = [1, 2].map((cycle) =>
      chartPoint(`10:00:0${cycle}`, labels.map((label, index): [string, number] => [label, cycle * 10 + index])),
    );
    const figures = liveFigures(points, [...labels, 'hasOwnProperty']);
    expect(figures.map(({ label, count, mean }) => [label, count, mean])).toEqual(
      labels.map((label, index) => [label, 2, 15 + index]),
    );
  });
});

describe('sessionStatistics', () => {
  const row = (label: string, interpreted_value: number | null): LogDataPoint => ({
    timestamp: 0,
    address: 0,
    fc: 3,
    raw_value: 0,
    interpreted_value,
    label,
  });

  it('gives min, max, mean and the population SD per label, leaving out values that are not numbers', () => {
    const statistics = sessionStatistics([
      row('V', 2),
      row('F', 50),
      row('V', 4),
      row('V', null),
      row('V', 4),
      row('V', 4),
      row('V', 5),
      row('V', 5),
      row('V', 7),
      row('V', 9),
      row('N', null),
    ]);
    expect(statistics).toEqual([
      { label: 'V', count: 8, min: 2, max: 9, mean: 5, sd: 2 },
      { label: 'F', count: 1, min: 50, max: 50, mean: 50, sd: 0 },
      { label: 'N', count: 0, min: null, max: null, mean: null, sd: null },
    ]);
  });
});

describe('demo figures', () => {
  it('samples every fifth point from the first and figures its voltages', () => {
    const points = generateLogPoints(Date.now());
    const sample = demoSample(points);
    expect(sample).toHaveLength(100);
    expect(sample[1]).toBe(points[5]);
    const voltages = [229.1, 231.3, 230.5];
    const figures = demoVoltageFigures(voltages.map((voltage, index) => ({ ...points[index], 'Voltage L1': voltage })));
    expect(figures.min).toBe(229.1);
    expect(figures.max).toBe(231.3);
    expect(figures.mean).toBeCloseTo(230.3, 10);
    expect(demoVoltageFigures([])).toEqual({ min: 0, max: 0, mean: 0 });
  });
});
