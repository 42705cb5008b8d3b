import { useVirtualizer, type Virtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef } from 'react';
import type { ScanResult } from '../../types';
import { byteOrderText, isSecondOfPair, ResultIndex, sortedRowIndexes, type RowFilters, type SortKey } from './scanRows';
import { dataModelBase, fcShortLabels } from './scanTables';

const rowHeight = 28;
const headerHeight = 32;
// The scroll area's height is fixed, so the rows in sight follow from it without measuring.
const viewportHeight = 448;

const hex4 = (value: number) => value.toString(16).toUpperCase().padStart(4, '0');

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

function reportViewport(instance: Virtualizer<HTMLDivElement, Element>, report: (rect: { width: number; height: number }) => void) {
  report({ width: instance.scrollElement?.clientWidth ?? 0, height: viewportHeight });
}

export function ResultTable({ results, filters, sortKey, ascending, onSort }: ResultTableProps) {
  const { functionCode, nonZeroOnly, typeHint } = filters;
  const rows = useMemo(
    () => sortedRowIndexes(results, { functionCode, nonZeroOnly, typeHint }, sortKey, ascending),
    [results, functionCode, nonZeroOnly, typeHint, sortKey, ascending],
  );
  const index = useMemo(() => new ResultIndex(results), [results]);
  const scrollRef = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => rowHeight,
    overscan: 10,
    scrollMargin: headerHeight,
    observeElementRect: reportViewport,
  });
  const items = virtualizer.getVirtualItems();
  const before = items.length > 0 ? items[0].start - headerHeight : 0;
  const after = items.length > 0 ? virtualizer.getTotalSize() - (items[items.length - 1].end - headerHeight) : 0;

  return (
    <div
      ref={scrollRef}
      className="overflow-auto rounded-lg border border-neutral-700 bg-[#1a1a1a]"
      style={{ maxHeight: viewportHeight }}
    >
      <table className="w-full font-mono text-xs">
        <thead className="sticky top-0 z-10 bg-[#262626] text-neutral-400">
          <tr style={{ height: headerHeight }}>
            {columns.map((column) => {
              const sorted = column.sortKey === sortKey;
              const label = `${column.header}${sorted ? (ascending ? ' ▲' : ' ▼') : ''}`;
              return (
                <th
                  key={column.header}
                  aria-sort={sorted ? (ascending ? 'ascending' : 'descending') : undefined}
                  className={`px-3 font-medium ${column.align === 'right' ? 'text-right' : 'text-left'}`}
                >
                  {column.sortKey ? (
                    <button type="button" onClick={() => onSort(column.sortKey!)} className="hover:text-white">
                      {label}
                    </button>
                  ) : (
                    label
                  )}
                </th>
              );
            })}
          </tr>
        </thead>
        <tbody>
          {before > 0 && (
            <tr aria-hidden="true">
              <td colSpan={columns.length} style={{ height: before, padding: 0 }} />
            </tr>
          )}
          {items.map((item) => {
            const result = results[rows[item.index]];
            return (
              <tr
                key={item.key}
                style={{ height: rowHeight }}
                className={`border-b border-neutral-800 hover:bg-neutral-700/40 ${
                  isSecondOfPair(result, index) ? 'bg-black/30' : ''
                }`}
              >
                <td className="px-3 text-neutral-500">{fcShortLabels[result.function_code] ?? result.function_code}</td>
                <td className="px-3 text-neutral-300">0x{hex4(result.address)}</td>
                <td className="px-3 text-white">{(dataModelBase[result.function_code] ?? 0) + result.address}</td>
                <td className="px-3 text-[#3B82F6]">0x{hex4(result.value)}</td>
                <td className="px-3 text-right text-neutral-200">{result.value}</td>
                <td className={`px-3 ${hintColors[result.data_type_hint] ?? 'text-neutral-500'}`}>
                  {result.data_type_hint}
                </td>
                <td className="px-3 text-neutral-300">{byteOrderText(result, index)}</td>
              </tr>
            );
          })}
          {after > 0 && (
            <tr aria-hidden="true">
              <td colSpan={columns.length} style={{ height: after, padding: 0 }} />
            </tr>
          )}
        </tbody>
      </table>
    </div>
  );
}
