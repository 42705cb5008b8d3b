import type { ScanResult } from '../../types';
import { isAppendedTo } from './scanRows';

export type SortKey = 'fc' | 'address' | 'value' | 'hint';

export interface RowFilters {
  functionCode: number | null;
  nonZeroOnly: boolean;
  typeHint: string;
}

interface Keyed {
  items: Int32Array;
  keys: Int32Array;
  keyCount: number;
}

function passes(result: ScanResult, { functionCode, nonZeroOnly, typeHint }: RowFilters): boolean {
  if (functionCode !== null && result.function_code !== functionCode) return false;
  if (nonZeroOnly && result.value === 0) return false;
  return typeHint === 'all' || result.data_type_hint === typeHint;
}

/** The results from `from` on that pass the filters, with their keys; null when one has a key not known. */
function collect(
  results: readonly ScanResult[],
  from: number,
  filters: RowFilters,
  keyOf: (result: ScanResult) => number | undefined,
): Keyed | null {
  const items = new Int32Array(results.length - from);
  const keys = new Int32Array(results.length - from);
  let count = 0;
  let keyCount = 0;
  for (let index = from; index < results.length; index++) {
    const result = results[index];
    if (!passes(result, filters)) continue;
    const key = keyOf(result);
    if (key === undefined) return null;
    items[count] = index;
    keys[count] = key;
    count++;
    if (key >= keyCount) keyCount = key + 1;
  }
  return { items: items.subarray(0, count), keys: keys.subarray(0, count), keyCount };
}

/** A stable sort of small whole-number keys by counting them. */
function countingSort({ items, keys, keyCount }: Keyed, ascending: boolean): Keyed {
  const next = new Int32Array(keyCount);
  for (let i = 0; i < keys.length; i++) next[keys[i]]++;
  let offset = 0;
  for (let step = 0; step < keyCount; step++) {
    const key = ascending ? step : keyCount - 1 - step;
    const count = next[key];
    next[key] = offset;
    offset += count;
  }
  const sortedItems = new Int32Array(items.length);
  const sortedKeys = new Int32Array(items.length);
  for (let i = 0; i < items.length; i++) {
    const place = next[keys[i]]++;
    sortedItems[place] = items[i];
    sortedKeys[place] = keys[i];
  }
  return { items: sortedItems, keys: sortedKeys, keyCount };
}

/** Two sorted runs as one; of equal keys those of `earlier` come first. */
function merge(earlier: Keyed, later: Keyed, ascending: boolean): Keyed {
  const length = earlier.items.length + later.items.length;
  const items = new Int32Array(length);
  const keys = new Int32Array(length);
  let i = 0;
  let j = 0;
  let k = 0;
  while (i < earlier.items.length && j < later.items.length) {
    const takeLater = ascending ? later.keys[j] < earlier.keys[i] : later.keys[j] > earlier.keys[i];
    if (takeLater) {
      items[k] = later.items[j];
      keys[k++] = later.keys[j++];
    } else {
      items[k] = earlier.items[i];
      keys[k++] = earlier.keys[i++];
    }
  }
  items.set(earlier.items.subarray(i), k);
  keys.set(earlier.keys.subarray(i), k);
  items.set(later.items.subarray(j), k + earlier.items.length - i);
  keys.set(later.keys.subarray(j), k + earlier.items.length - i);
  return { items, keys, keyCount: Math.max(earlier.keyCount, later.keyCount) };
}

const sameFilters = (a: RowFilters, b: RowFilters) =>
  a.functionCode === b.functionCode && a.nonZeroOnly === b.nonZeroOnly && a.typeHint === b.typeHint;

/** The rows of the table: the indexes of the results that pass the filters, stably sorted, so that equal keys
 * keep their order of arrival in both directions. While a scan only appends results, the order grows by
 * sorting the new ones and merging them in, instead of sorting everything again. */
export class RowOrder {
  private constructor(
    private readonly results: readonly ScanResult[],
    private readonly filters: RowFilters,
    private readonly sortKey: SortKey,
    private readonly ascending: boolean,
    private readonly sorted: Keyed,
    // For the key "hint": the rank of each hint in text order.
    private readonly hintRanks: ReadonlyMap<string, number>,
  ) {}

  get indexes(): Int32Array {
    return this.sorted.items;
  }

  static of(results: readonly ScanResult[], filters: RowFilters, sortKey: SortKey, ascending: boolean): RowOrder {
    const hintRanks = new Map<string, number>();
    if (sortKey === 'hint') {
      const hints = new Set<string>();
      for (const result of results) if (passes(result, filters)) hints.add(result.data_type_hint);
      [...hints].sort((a, b) => a.localeCompare(b)).forEach((hint, rank) => hintRanks.set(hint, rank));
    }
    const collected = collect(results, 0, filters, RowOrder.keyFunction(sortKey, hintRanks))!;
    return new RowOrder(results, filters, sortKey, ascending, countingSort(collected, ascending), hintRanks);
  }

  private static keyFunction(sortKey: SortKey, hintRanks: ReadonlyMap<string, number>) {
    switch (sortKey) {
      case 'fc':
        return (result: ScanResult) => result.function_code;
      case 'address':
        return (result: ScanResult) => result.address;
      case 'value':
        return (result: ScanResult) => result.value;
      case 'hint':
        return (result: ScanResult) => hintRanks.get(result.data_type_hint);
    }
  }

  /** The order for these results and settings: grown from this one when only results were appended. */
  next(results: readonly ScanResult[], filters: RowFilters, sortKey: SortKey, ascending: boolean): RowOrder {
    const grows =
      sortKey === this.sortKey &&
      ascending === this.ascending &&
      sameFilters(filters, this.filters) &&
      isAppendedTo(results, this.results);
    if (!grows) return RowOrder.of(results, filters, sortKey, ascending);
    if (results.length === this.results.length) return this;
    const added = collect(results, this.results.length, filters, RowOrder.keyFunction(sortKey, this.hintRanks));
    // A hint not seen before changes the ranks of the others.
    if (!added) return RowOrder.of(results, filters, sortKey, ascending);
    const sorted = merge(this.sorted, countingSort(added, ascending), ascending);
    return new RowOrder(results, filters, sortKey, ascending, sorted, this.hintRanks);
  }
}
