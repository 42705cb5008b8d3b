import { describe, expect, it } from 'vitest';
import type { ScanResult } from '../../types';
import { byteOrderText, isSecondOfPair, ResultIndex, sortedRowIndexes, type RowFilters, type SortKey } from './scanRows';

const result = (function_code: number, address: number, value: number, data_type_hint = 'UInt16'): ScanResult => ({
  function_code,
  address,
  value,
  data_type_hint,
});

const noFilters: RowFilters = { functionCode: null, nonZeroOnly: false, typeHint: 'all' };

// Arrival order: code 3 first, then code 4, as a scan of both codes delivers them.
const results = [
  result(3, 0, 0, 'Zero'),
  result(3, 1, 0x4142, 'ASCII?'),
  result(3, 2, 0x4366, 'Float32?'),
  result(3, 3, 7),
  result(4, 0, 7),
  result(4, 1, 0, 'Zero'),
  result(4, 2, 0x4142, 'ASCII?'),
];

const order = (key: SortKey, ascending: boolean, filters = noFilters) =>
  [...sortedRowIndexes(results, filters, key, ascending)];

describe('sortedRowIndexes', () => {
  it.each<[SortKey, boolean, number[]]>([
    ['address', true, [0, 4, 1, 5, 2, 6, 3]],
    ['address', false, [3, 2, 6, 1, 5, 0, 4]],
    ['fc', true, [0, 1, 2, 3, 4, 5, 6]],
    ['fc', false, [4, 5, 6, 0, 1, 2, 3]],
    ['value', true, [0, 5, 3, 4, 1, 6, 2]],
    ['value', false, [2, 1, 6, 3, 4, 0, 5]],
    ['hint', true, [1, 6, 2, 3, 4, 0, 5]],
    ['hint', false, [0, 5, 3, 4, 2, 1, 6]],
  ])('by %s, ascending %s, keeps equal keys in order of arrival', (key, ascending, indexes) => {
    expect(order(key, ascending)).toEqual(indexes);
  });

  it.each<[string, Partial<RowFilters>, number[]]>([
    ['one function code', { functionCode: 4 }, [4, 5, 6]],
    ['non-zero values', { nonZeroOnly: true }, [1, 2, 3, 4, 6]],
    ['one type hint', { typeHint: 'ASCII?' }, [1, 6]],
    ['all three', { functionCode: 3, nonZeroOnly: true, typeHint: 'UInt16' }, [3]],
    ['a hint that none has', { typeHint: 'Float32?', functionCode: 4 }, []],
  ])('keeps the rows of %s', (_, filters, indexes) => {
    expect(order('fc', true, { ...noFilters, ...filters })).toEqual(indexes);
  });

  it('sorts 131,072 results by value without losing the order of arrival', () => {
    const many = Array.from({ length: 131072 }, (_, i) => result(i < 65536 ? 3 : 4, i & 0xffff, (i * 7919) % 1000));
    const sorted = sortedRowIndexes(many, noFilters, 'value', false);
    expect(sorted).toHaveLength(131072);
    for (let i = 1; i < sorted.length; i++) {
      const [a, b] = [many[sorted[i - 1]], many[sorted[i]]];
      expect(a.value > b.value || (a.value === b.value && sorted[i - 1] < sorted[i])).toBe(true);
    }
  });
});

describe('the Byte Order column', () => {
  const cell = (rows: ScanResult[], row = 0) => byteOrderText(rows[row], new ResultIndex(rows));

  it.each<[string, ScanResult[], string]>([
    ['a float pair', [result(3, 10, 0x41a0, 'Float32?'), result(3, 11, 0x0000, 'Zero')], '20.0 (ABCD)'],
    ['a negative float', [result(4, 10, 0xc366, 'Float32?'), result(4, 11, 0x6666)], '-230.4 (ABCD)'],
    ['a pair of 1e-6 or less', [result(3, 10, 0x3586, 'Float32?'), result(3, 11, 0x37bd)], '—'],
    ['a pair of 1e9 or more', [result(3, 10, 0x4e6e, 'Float32?'), result(3, 11, 0x6b28)], '—'],
    ['a pair that is NaN', [result(3, 10, 0x7fc0, 'Float32?'), result(3, 11, 0)], '—'],
    ['no result at the next address', [result(3, 10, 0x41a0, 'Float32?'), result(3, 12, 0)], '—'],
    ['the next address under another code', [result(3, 10, 0x41a0, 'Float32?'), result(4, 11, 0)], '—'],
    ['a row that is no float', [result(3, 10, 0x41a0, 'UInt16'), result(3, 11, 0)], '—'],
  ])('%s', (_, rows, text) => {
    expect(cell(rows)).toBe(text);
  });

  it('looks the next register up among all results, wherever it arrived', () => {
    const rows = [result(3, 11, 0x0000, 'Zero'), result(4, 10, 1), result(3, 10, 0x41a0, 'Float32?')];
    expect(cell(rows, 2)).toBe('20.0 (ABCD)');
  });
});

describe('isSecondOfPair', () => {
  const rows = [
    result(3, 10, 0x4366, 'Float32?'),
    result(3, 11, 0x4366, 'Float32?'),
    result(3, 12, 0x4366, 'Float32?'),
    result(4, 13, 0x4366, 'Float32?'),
    result(3, 14, 5),
  ];
  it('marks a float row after a float row of the same code', () => {
    const index = new ResultIndex(rows);
    expect(rows.map((row) => isSecondOfPair(row, index))).toEqual([false, true, true, false, false]);
  });
});
