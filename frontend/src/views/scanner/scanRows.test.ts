import { describe, expect, it } from 'vitest';
import type { ScanResult } from '../../types';
import { byteOrderText, isAppendedTo, isSecondOfPair, ResultIndex } from './scanRows';

const result = (function_code: number, address: number, value: number, data_type_hint = 'UInt16'): ScanResult => ({
  function_code,
  address,
  value,
  data_type_hint,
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

describe('ResultIndex', () => {
  it('grows in place with appended results and is made anew for another list', () => {
    const first = [result(3, 1, 5)];
    const index = new ResultIndex(first);
    const grown = [...first, result(3, 2, 6), result(3, 1, 7)];
    expect(index.extendedTo(grown)).toBe(index);
    expect(index.at(3, 2)?.value).toBe(6);
    expect(index.at(3, 1)?.value).toBe(5);
    const other = [result(4, 1, 9)];
    const fresh = index.extendedTo(other);
    expect(fresh).not.toBe(index);
    expect(fresh.at(3, 2)).toBeUndefined();
    expect(fresh.at(4, 1)?.value).toBe(9);
  });

  it('tells an appended list from another one', () => {
    const list = [result(3, 1, 5), result(3, 2, 5)];
    expect(isAppendedTo([...list, result(3, 3, 1)], list)).toBe(true);
    expect(isAppendedTo(list, [])).toBe(true);
    expect(isAppendedTo([result(3, 1, 5), result(3, 2, 5)], list)).toBe(false);
    expect(isAppendedTo(list.slice(0, 1), list)).toBe(false);
  });
});
