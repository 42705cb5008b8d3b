import { describe, expect, it } from 'vitest';
import type { ScanError, ScanResult } from '../../types';
import {
  firstResultByAddress,
  heatMapColors,
  heatMapSize,
  hoveredAddress,
  hoverLines,
  paintHeatMap,
  pixelOf,
} from './heatMap';

const result = (function_code: number, address: number, value: number): ScanResult => ({
  function_code,
  address,
  value,
  data_type_hint: value === 0 ? 'Zero' : 'UInt16',
});
const error = (address: number): ScanError => ({ function_code: 3, address, exception_code: 2 });

function paint(results: ScanResult[], errors: ScanError[], start: number, end: number) {
  const pixels = new Uint32Array(heatMapSize * heatMapSize);
  paintHeatMap(pixels, results, errors, start, end);
  const bytes = new Uint8Array(pixels.buffer);
  /** The colour of pixel (x, y) as #RRGGBB. */
  return (x: number, y: number) => {
    const at = (y * heatMapSize + x) * 4;
    expect(bytes[at + 3]).toBe(255);
    return `#${[0, 1, 2].map((i) => bytes[at + i].toString(16).padStart(2, '0')).join('').toUpperCase()}`;
  };
}

/** The colour of an address's cell, checked to be the same in all four of its pixels. */
function cellColour(colourAt: (x: number, y: number) => string, address: number) {
  const x = (address % 256) * 2;
  const y = Math.floor(address / 256) * 2;
  const colours = [colourAt(x, y), colourAt(x + 1, y), colourAt(x, y + 1), colourAt(x + 1, y + 1)];
  expect(new Set(colours).size).toBe(1);
  return colours[0];
}

const unscanned = heatMapColors.unscanned.toUpperCase();

describe('paintHeatMap', () => {
  it('writes each colour as the bytes R, G, B, A', () => {
    expect([...new Uint8Array(new Uint32Array([pixelOf('#3B82F6')]).buffer)]).toEqual([0x3b, 0x82, 0xf6, 0xff]);
  });

  it.each([
    ['a value of 0', [result(3, 5, 0)], [], 5, '#3B82F6'],
    ['a non-zero value', [result(3, 5, 9)], [], 5, '#22C55E'],
    ['an exception', [], [error(5)], 5, '#FB923C'],
    ['a result over an exception', [result(3, 5, 9)], [error(5)], 5, '#22C55E'],
    ['nothing', [result(3, 5, 9)], [], 6, unscanned],
    ['the last address, in the bottom right corner', [result(4, 65535, 1)], [], 65535, '#22C55E'],
    ['the first address of the second row', [result(4, 256, 0)], [], 256, '#3B82F6'],
  ])('paints the cell of %s', (_, results, errors, address, colour) => {
    expect(cellColour(paint(results, errors, 0, 65535), address)).toBe(colour);
  });

  it('takes the result that arrived last, whatever its function code', () => {
    const colourAt = paint([result(3, 7, 5), result(4, 7, 0), result(4, 8, 0), result(3, 8, 5)], [], 0, 999);
    expect(cellColour(colourAt, 7)).toBe('#3B82F6');
    expect(cellColour(colourAt, 8)).toBe('#22C55E');
  });

  it('paints only the range as it stands, and leaves the rest unscanned', () => {
    const results = [result(3, 10, 1), result(3, 20, 1), result(3, 30, 1)];
    const colourAt = paint(results, [error(40)], 15, 40);
    expect([10, 20, 30, 40].map((address) => cellColour(colourAt, address))).toEqual([
      unscanned,
      '#22C55E',
      '#22C55E',
      '#FB923C',
    ]);
    expect(cellColour(paint(results, [], NaN, 40), 20)).toBe(unscanned);
    expect(cellColour(paint(results, [], 30, 10), 20)).toBe(unscanned);
  });
});

describe('hover', () => {
  it.each([
    [0, 0, 512, 512, 0],
    [3.9, 1.9, 512, 512, 1],
    [2, 2, 512, 512, 257],
    [511.9, 511.9, 512, 512, 65535],
    [512, 512, 512, 512, 65535],
    [128, 64, 256, 256, 64 * 256 + 128],
  ])('the point (%d, %d) of a %i × %i map is address %i', (x, y, width, height, address) => {
    expect(hoveredAddress(x, y, width, height)).toBe(address);
  });

  it('names the address and the first result there', () => {
    const results = [result(3, 300, 0x41), result(4, 300, 0)];
    const first = firstResultByAddress(results);
    expect(hoverLines(300, results[first[300] - 1])).toEqual([
      { text: 'Adres: 300 (0x012C)' },
      { text: 'Waarde: 65 (0x0041)' },
      { text: 'Type: UInt16' },
    ]);
    expect(first[301]).toBe(0);
    expect(hoverLines(301, undefined)).toEqual([{ text: 'Adres: 301 (0x012D)' }, { text: 'Geen data', muted: true }]);
  });
});
