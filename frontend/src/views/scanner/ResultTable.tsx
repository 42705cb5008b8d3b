import { useMemo, useRef } from 'react';
import type { ScanResult } from '../../types';
import { RowOrder, type RowFilters, type SortKey } from './rowOrder';
import { rowWindow, useScrollTop } from './rowWindow';
import { byteOrderText, isSecondOfPair, ResultIndex } from './scanRows';
import { dataModelBase, fcShortLabels } from './scanTables';

const rowHeight = 28;
const headerHeight = 32;
// The scroll area's height is fixed, so the rows in sight follow from it without measuring. It has square
// corners: the web view repaints a scrolled area with rounded corners several times slower.
const viewportHeight = 448;
const overscan = 6;

const hex4 = (value: number) => value.toString(16).toUpperCase().padStart(4, '0');

// Fixed column widths: rows laid out alike whatever their texts.
const rowGridClass = 'grid grid-cols-[5rem_6rem_6rem_6rem_6rem_8rem_minmax(9rem,1fr)] items-center';

const hintColors: Record<string, string> = { 'Float32?': 'text-[#22C55E]', 'ASCII?': 'text-[#EAB308]' };

interface ResultTableProps {
  results: readonly ScanResult[];
  filters: RowFilters;
  sortKey: SortKey;
  ascending: boolean;
  onSort: (key: SortKey) => void;
}

const columns: { header: string; sortKey?: SortKey; align?: 'right' }[] = [
  { header: 'FC', sortKey: 'fc' },
  { header: 'P. Addr', sortKey: 'address' },
  { header: 'D. Addr' },
  { header: 'Raw Hex' },
  { header: 'Waarde', sortKey: 'value', align: 'right' },
  { header: 'Type Hint', sortKey: 'hint' },
  { header: 'Byte Order' },
];

export function ResultTable({ results, filters, sortKey, ascending, onSort }: ResultTableProps) {
  const { functionCode, nonZeroOnly, typeHint } = filters;
  // Both grow with the results during a scan rather than being made anew for every batch.
  const lastOrder = useRef<RowOrder | null>(null);
  const lastIndex = useRef<ResultIndex | null>(null);
  const rows = useMemo(() => {
    const filters = { functionCode, nonZeroOnly, typeHint };
    lastOrder.current =
      lastOrder.current?.next(results, filters, sortKey, ascending) ?? RowOrder.of(results, filters, sortKey, ascending);
    return lastOrder.current.indexes;
  }, [results, functionCode, nonZeroOnly, typeHint, sortKey, ascending]);
  const index = useMemo(() => {
    lastIndex.current = lastIndex.current?.extendedTo(results) ?? new ResultIndex(results);
    return lastIndex.current;
  }, [results]);
  const [scrollTop, onScroll] = useScrollTop();
  // Rows in sight keep their elements as the table scrolls: a row that comes into sight takes the slot, and
  // the element, of the one that left, so scrolling changes texts instead of making elements. The rows are
  // placed by their offsets, so their elements stay in slot order.
  const { first, end } = rowWindow(scrollTop, rows.length, rowHeight, viewportHeight, headerHeight, overscan);
  const slots = end - first;
  const inSlotOrder = Array.from({ length: slots }, (_, offset) => first + offset).sort(
    (a, b) => (a % slots) - (b % slots),
  );

  return (
    <div
      onScroll={onScroll}
      role="table"
      aria-rowcount={rows.length + 1}
      className="overflow-auto border border-neutral-700 bg-[#1a1a1a] font-mono text-xs"
      style={{ maxHeight: viewportHeight }}
    >
      <div role="rowgroup" className="sticky top-0 z-10 bg-[#262626] text-neutral-400">
        <div role="row" aria-rowindex={1} className={rowGridClass} style={{ height: headerHeight }}>
          {columns.map((column) => {
            const sorted = column.sortKey === sortKey;
            const label = `${column.header}${sorted ? (ascending ? ' ▲' : ' ▼') : ''}`;
            return (
              <div
                key={column.header}
                role="columnheader"
                aria-sort={sorted ? (ascending ? 'ascending' : 'descending') : undefined}
                className={`px-3 font-medium ${column.align === 'right' ? 'text-right' : ''}`}
              >
                {column.sortKey ? (
                  <button type="button" onClick={() => onSort(column.sortKey!)} className="hover:text-white">
                    {label}
                  </button>
                ) : (
                  label
                )}
              </div>
            );
          })}
        </div>
      </div>
      <div role="rowgroup" className="relative [contain:strict]" style={{ height: rows.length * rowHeight }}>
        {inSlotOrder.map((row) => {
          const result = results[rows[row]];
          return (
            <div
              key={row % slots}
              role="row"
              aria-rowindex={row + 2}
              className={`${rowGridClass} absolute inset-x-0 top-0 border-b border-neutral-800 hover:bg-neutral-700/40 ${
                isSecondOfPair(result, index) ? 'bg-black/30' : ''
              }`}
              style={{ height: rowHeight, transform: `translateY(${row * rowHeight}px)` }}
            >
              <div role="cell" className="px-3 text-neutral-500">
                {fcShortLabels[result.function_code] ?? result.function_code}
              </div>
              <div role="cell" className="px-3 text-neutral-300">
                0x{hex4(result.address)}
              </div>
              <div role="cell" className="px-3 text-white">
                {(dataModelBase[result.function_code] ?? 0) + result.address}
              </div>
              <div role="cell" className="px-3 text-[#3B82F6]">
                0x{hex4(result.value)}
              </div>
              <div role="cell" className="px-3 text-right text-neutral-200">
                {result.value}
              </div>
              <div role="cell" className={`px-3 ${hintColors[result.data_type_hint] ?? 'text-neutral-500'}`}>
                {result.data_type_hint}
              </div>
              <div role="cell" className="px-3 text-neutral-300">
                {byteOrderText(result, index)}
              </div>
            </div>
          );
        })}
      </div>
    </div>
  );
}
