import { describe, expect, it } from 'vitest';
import { rowWindow } from './rowWindow';

// The Scanner's table: rows of 28 px in 448 px under a header of 32 px, six more rows on either side.
const windowAt = (scrollTop: number, rowCount: number) => rowWindow(scrollTop, rowCount, 28, 448, 32, 6);

describe('rowWindow', () => {
  it.each([
    ['at the top', 0, 131072, { first: 0, end: 21 }],
    ['half a row down', 14, 131072, { first: 0, end: 22 }],
    ['scrolled to row 1500', 28 * 1500, 131072, { first: 1494, end: 1521 }],
    ['at the end of the list', 28 * 131072 + 32 - 448, 131072, { first: 131051, end: 131072 }],
    ['pulled past the top', -40, 131072, { first: 0, end: 21 }],
    ['a list shorter than the area', 0, 7, { first: 0, end: 7 }],
    ['no rows', 0, 0, { first: 0, end: 0 }],
  ])('%s', (_case, scrollTop, rowCount, expected) => {
    expect(windowAt(scrollTop, rowCount)).toEqual(expected);
  });
});
