import type { ScanResult } from '../../types';

export type SortKey = 'fc' | 'address' | 'value' | 'hint';

export interface RowFilters {
  functionCode: number | null;
  nonZeroOnly: boolean;
  typeHint: string;
}

/** The indexes of the results that pass the filters, stably sorted: equal keys keep their order of arrival in
 * both directions. The keys are small whole numbers, so the sort counts them instead of comparing. */
export function sortedRowIndexes(
  results: readonly ScanResult[],
  filters: RowFilters,
  sortKey: SortKey,
  ascending: boolean,
): Int32Array {
  const passing: number[] = [];
  for (let index = 0; index < results.length; index++) {
    const result = results[index];
    if (filters.functionCode !== null && result.function_code !== filters.functionCode) continue;
    if (filters.nonZeroOnly && result.value === 0) continue;
    if (filters.typeHint !== 'all' && result.data_type_hint !== filters.typeHint) continue;
    passing.push(index);
  }
  const keys = new Int32Array(passing.length);
  let keyCount = 0;
  if (sortKey === 'hint') {
    const hints = [...new Set(passing.map((index) => results[index].data_type_hint))].sort((a, b) =>
      a.localeCompare(b),
    );
    const rank = new Map(hints.map((hint, position) => [hint, position]));
    passing.forEach((index, position) => (keys[position] = rank.get(results[index].data_type_hint)!));
    keyCount = hints.length;
  } else {
    const field = sortKey === 'fc' ? 'function_code' : sortKey;
    passing.forEach((index, position) => {
      const key = results[index][field];
      keys[position] = key;
      if (key >= keyCount) keyCount = key + 1;
    });
  }
  return countingSort(passing, keys, keyCount, ascending);
}

function countingSort(items: number[], keys: Int32Array, keyCount: number, ascending: boolean): Int32Array {
  const next = new Int32Array(keyCount);
  for (const key of keys) next[key]++;
  let offset = 0;
  for (let step = 0; step < keyCount; step++) {
    const key = ascending ? step : keyCount - 1 - step;
    const count = next[key];
    next[key] = offset;
    offset += count;
  }
  const sorted = new Int32Array(items.length);
  items.forEach((item, position) => (sorted[next[keys[position]]++] = item));
  return sorted;
}

/** Finds a result by function code and address; of two with the same pair the first one counts. */
export class ResultIndex {
  private readonly byCode = new Map<number, Int32Array>();

  constructor(private readonly results: readonly ScanResult[]) {
    results.forEach((result, index) => {
      let slots = this.byCode.get(result.function_code);
      if (!slots) {
        slots = new Int32Array(65536);
        this.byCode.set(result.function_code, slots);
      }
      if (slots[result.address] === 0) slots[result.address] = index + 1;
    });
  }

  at(functionCode: number, address: number): ScanResult | undefined {
    const slot = address >= 0 && address <= 65535 ? this.byCode.get(functionCode)?.[address] : undefined;
    return slot ? this.results[slot - 1] : undefined;
  }
}

// The pair as an IEEE 754 single, the first register as the high word.
const pairView = new DataView(new ArrayBuffer(4));
function highWordFirstFloat(high: number, low: number): number {
  pairView.setUint16(0, high);
  pairView.setUint16(2, low);
  return pairView.getFloat32(0);
}

/** A "Float32?" row with its next register: the float with one decimal, when it looks like a measurement. */
export function byteOrderText(result: ScanResult, index: ResultIndex): string {
  if (result.data_type_hint !== 'Float32?') return '—';
  const next = index.at(result.function_code, result.address + 1);
  if (!next) return '—';
  const value = highWordFirstFloat(result.value, next.value);
  const magnitude = Math.abs(value);
  return Number.isFinite(value) && magnitude > 0.000001 && magnitude < 1e9 ? `${value.toFixed(1)} (ABCD)` : '—';
}

/** The second register of a float pair: a "Float32?" row after a "Float32?" row of the same code. */
export function isSecondOfPair(result: ScanResult, index: ResultIndex): boolean {
  return (
    result.data_type_hint === 'Float32?' &&
    index.at(result.function_code, result.address - 1)?.data_type_hint === 'Float32?'
  );
}
