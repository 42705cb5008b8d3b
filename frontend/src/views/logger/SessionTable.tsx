import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { observeRectOrWindow } from '../../common/virtualRows';
import type { LogDataPoint } from '../../types';
import { clockText, fixedText, functionCodeText, rawText } from './loggerTexts';

const rowHeight = 26;
const columns = ['Tijd', 'Adres', 'FC', 'Label', 'Raw', 'Waarde'];

/** The rows under a header that stays in place while they scroll; only the rows in sight are drawn. */
export function SessionTable({ rows }: { rows: LogDataPoint[] }) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => rowHeight,
    overscan: 10,
    observeElementRect: observeRectOrWindow,
  });
  const items = virtualizer.getVirtualItems();
  const above = items[0]?.start ?? 0;
  const below = virtualizer.getTotalSize() - (items.at(-1)?.end ?? 0);

  return (
    <div ref={scrollRef} className="max-h-96 overflow-auto rounded-lg border border-neutral-700">
      <table aria-rowcount={rows.length + 1} className="w-full table-fixed text-left text-xs">
        <thead className="sticky top-0 bg-[#171717] text-neutral-500">
          <tr>
            {columns.map((column) => (
              <th key={column} className="px-3 py-2 font-normal">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="font-mono text-neutral-300">
          {above > 0 && <tr aria-hidden style={{ height: above }} />}
          {items.map(({ index }) => {
            const row = rows[index];
            return (
              <tr key={index} aria-rowindex={index + 2} style={{ height: rowHeight }} className="border-t border-neutral-800">
                <td className="px-3">{clockText(row.timestamp)}</td>
                <td className="px-3">{row.address}</td>
                <td className="px-3">{functionCodeText(row.fc)}</td>
                <td className="truncate px-3 font-sans">{row.label}</td>
                <td className="px-3">{rawText(row.raw_value)}</td>
                <td className="px-3">{fixedText(row.interpreted_value, 2)}</td>
              </tr>
            );
          })}
          {below > 0 && <tr aria-hidden style={{ height: below }} />}
        </tbody>
      </table>
    </div>
  );
}
