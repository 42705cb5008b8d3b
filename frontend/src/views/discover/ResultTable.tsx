import type { ReactNode } from 'react';

export interface ResultColumn {
  label: string;
  width: string;
}

interface ResultTableProps<T> {
  columns: readonly ResultColumn[];
  items: readonly T[];
  renderRow: (item: T, index: number) => ReactNode;
}

// The rows are the devices that answered, a few hundred at most on a /24 or a bus of 247 ids, so all are drawn;
// fixed column widths spare the web view measuring every cell again as rows arrive.
export function ResultTable<T>({ columns, items, renderRow }: ResultTableProps<T>) {
  return (
    <div className="min-h-0 overflow-auto rounded border border-neutral-700">
      <table className="w-full table-fixed text-sm">
        <thead>
          <tr>
            {columns.map((column) => (
              <th
                key={column.label}
                style={{ width: column.width }}
                className="sticky top-0 z-10 border-b border-neutral-700 bg-[#171717] px-3 py-2 text-left text-xs font-medium text-neutral-500"
              >
                {column.label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{items.map(renderRow)}</tbody>
      </table>
    </div>
  );
}
