import type { ScanError, ScanResult } from '../../types';

export const heatMapSize = 512;
const cellsPerRow = 256;

export const heatMapColors = {
  unscanned: '#1a1a1a',
  zero: '#3B82F6',
  nonZero: '#22C55E',
  exception: '#FB923C',
} as const;

/** A colour as one pixel of an ImageData seen through a Uint32Array: R, G, B, A in memory order on the
 * little-endian machines the program runs on. */
export function pixelOf(hex: string): number {
  const rgb = parseInt(hex.slice(1), 16);
  return ((0xff << 24) | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)) >>> 0;
}

const pixels = {
  unscanned: pixelOf(heatMapColors.unscanned),
  zero: pixelOf(heatMapColors.zero),
  nonZero: pixelOf(heatMapColors.nonZero),
  exception: pixelOf(heatMapColors.exception),
};

/** Paints every address of the range as its 2 × 2 cell into the 512 × 512 pixels; of several results at one
 * address the one that arrived last counts, whatever its function code. */
export function paintHeatMap(
  target: Uint32Array,
  results: readonly ScanResult[],
  errors: readonly ScanError[],
  start: number,
  end: number,
): void {
  target.fill(pixels.unscanned);
  const lastValue = new Int32Array(65536).fill(-1);
  for (const result of results) lastValue[result.address] = result.value;
  const failed = new Uint8Array(65536);
  for (const error of errors) failed[error.address] = 1;
  const first = Math.max(0, Math.ceil(start));
  const last = Math.min(65535, Math.floor(end));
  for (let address = first; address <= last; address++) {
    const value = lastValue[address];
    let pixel: number;
    if (value === 0) pixel = pixels.zero;
    else if (value > 0) pixel = pixels.nonZero;
    else if (failed[address]) pixel = pixels.exception;
    else continue;
    const top = (address >> 8) * 2 * heatMapSize + (address & 0xff) * 2;
    target[top] = pixel;
    target[top + 1] = pixel;
    target[top + heatMapSize] = pixel;
    target[top + heatMapSize + 1] = pixel;
  }
}

/** The address under a point of the map as displayed, whatever its displayed size. */
export function hoveredAddress(x: number, y: number, width: number, height: number): number {
  const cell = (offset: number, size: number) =>
    Math.min(cellsPerRow - 1, Math.max(0, Math.floor((offset / size) * cellsPerRow)));
  return cell(y, height) * cellsPerRow + cell(x, width);
}

const hex4 = (value: number) => value.toString(16).toUpperCase().padStart(4, '0');

/** For each address, 1 + the index of the first result there, of any function code; 0 where there is none. */
export function firstResultByAddress(results: readonly ScanResult[]): Int32Array {
  const first = new Int32Array(65536);
  results.forEach((result, index) => {
    if (first[result.address] === 0) first[result.address] = index + 1;
  });
  return first;
}

export interface HoverLine {
  text: string;
  muted?: boolean;
}

/** The hover box's lines: the address, and what was found there. */
export function hoverLines(address: number, found: ScanResult | undefined): HoverLine[] {
  const lines: HoverLine[] = [{ text: `Adres: ${address} (0x${hex4(address)})` }];
  if (!found) return [...lines, { text: 'Geen data', muted: true }];
  return [
    ...lines,
    { text: `Waarde: ${found.value} (0x${hex4(found.value)})` },
    { text: `Type: ${found.data_type_hint}` },
  ];
}
