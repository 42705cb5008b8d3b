import { describe, expect, it } from 'vitest';
import type { ScanResult } from '../../types';
import { RowOrder, type RowFilters, type SortKey } from './rowOrder';

const result = (function_code: number, address: number, value: number, data_type_hint = 'UInt16'): ScanResult => ({
  function_code,
  address,
  value,
  data_type_hint,
});

const noFilters: RowFilters = { functionCode: null, nonZeroOnly: false, typeHint: 'all' };

const sortedRowIndexes = (list: ScanResult[], filters: RowFilters, key: SortKey, ascending: boolean) =>
  RowOrder.of(list, filters, key, ascending).indexes;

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

describe('RowOrder', () => {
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


describe('RowOrder growing with a scan', () => {
  // A made-up stream with repeated keys and every hint, from a fixed seed.
  let seed = 7;
  const random = (below: number) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % below;
  };
  const hints = ['UInt16', 'Zero', 'ASCII?', 'Float32?'];
  const stream = Array.from({ length: 3000 }, () => result(1 + random(4), random(300), random(50), hints[random(4)]));
  const settings: [SortKey, boolean, Partial<RowFilters>][] = [
    ['address', true, {}],
    ['address', false, { nonZeroOnly: true }],
    ['value', true, { functionCode: 3 }],
    ['value', false, {}],
    ['fc', false, { typeHint: 'Zero' }],
    ['hint', true, {}],
    ['hint', false, { functionCode: 2 }],
  ];

  it.each(settings)('by %s, ascending %s, with %j, gives the order of one full sort', (key, ascending, filters) => {
    const rowFilters = { ...noFilters, ...filters };
    let order = RowOrder.of([], rowFilters, key, ascending);
    for (let end = 0; end < stream.length; end += 1 + random(400)) {
      const arrived = stream.slice(0, end);
      order = order.next(arrived, rowFilters, key, ascending);
      expect([...order.indexes]).toEqual([...sortedRowIndexes(arrived, rowFilters, key, ascending)]);
    }
  });

  it('sorts anew for a hint it has not ranked yet', () => {
    const early = [result(3, 0, 1, 'Zero'), result(3, 1, 1, 'UInt16')];
    const later = [...early, result(3, 2, 1, 'ASCII?')];
    const order = RowOrder.of(early, noFilters, 'hint', true).next(later, noFilters, 'hint', true);
    expect([...order.indexes]).toEqual([2, 1, 0]);
  });

  it('sorts anew for another list, or other settings', () => {
    const list = [result(3, 5, 1), result(3, 1, 2)];
    const order = RowOrder.of(list, noFilters, 'address', true);
    expect([...order.next([result(4, 9, 0)], noFilters, 'address', true).indexes]).toEqual([0]);
    expect([...order.next(list, noFilters, 'address', false).indexes]).toEqual([0, 1]);
    expect([...order.next(list, { ...noFilters, functionCode: 4 }, 'address', true).indexes]).toEqual([]);
  });
});
