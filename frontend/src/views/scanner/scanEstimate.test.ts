import { describe, expect, it } from 'vitest';
import type { ConnectionKind } from '../../types';
import { estimateScanTime, rangeAddress } from './scanEstimate';

describe('estimateScanTime', () => {
  it.each<[string, string, number, number, ConnectionKind | null, string | null]>([
    ['0', '999', 100, 2, 'tcp', '~1s'],
    ['0', '999', 100, 2, 'rtu', '~3s'],
    ['0', '999', 100, 2, 'ascii', '~3s'],
    ['0', '999', 100, 2, null, '~1s'],
    ['0', '65535', 125, 2, 'rtu', '~3 minuten'],
    ['0', '65535', 125, 2, 'tcp', '~32s'],
    ['0', '65535', 10, 1, 'tcp', '~4 minuten'],
    ['100', '100', 10, 4, 'rtu', '~1s'],
    // 500 serial requests are exactly 60 s: minutes from there on.
    ['0', '4999', 10, 1, 'rtu', '~1 minuten'],
    // A range that is not numbers has no estimate.
    ['0', 'abc', 100, 2, 'tcp', null],
    ['x', '999', 100, 2, 'rtu', null],
    ['0', '1e400', 100, 2, 'tcp', null],
    // Nor one that holds no address: no time below zero.
    ['10000', '', 100, 2, 'tcp', null],
    ['500', '100', 10, 1, 'rtu', null],
    ['100', '99', 10, 1, 'tcp', null],
  ])('%s–%s, batch %i, %i codes over %s: %s', (start, end, batch, codes, link, text) => {
    expect(estimateScanTime(start, end, batch, codes, link)).toBe(text);
  });
});

describe('rangeAddress', () => {
  it.each([
    ['0', 0],
    [' 12 ', 12],
    ['', 0],
    ['abc', null],
    ['70000', 70000],
    ['-1', -1],
  ])('sends %j as %j', (text, address) => {
    expect(rangeAddress(text)).toBe(address);
  });
});
