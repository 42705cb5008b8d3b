import type { LogDataPoint } from '../../types';
import { clockText, fixedText, functionCodeText, rawText } from './loggerTexts';

const columns = ['Tijd', 'Adres', 'FC', 'Label', 'Raw', 'Waarde'];

/** The rows under a header that stays in place while they scroll. */
export function SessionTable({ rows }: { rows: LogDataPoint[] }) {
  return (
    <div className="max-h-96 overflow-auto rounded-lg border border-neutral-700">
      <table className="w-full text-left text-xs">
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
          {rows.map((row, index) => (
            <tr key={index} className="border-t border-neutral-800">
              <td className="px-3 py-1">{clockText(row.timestamp)}</td>
              <td className="px-3 py-1">{row.address}</td>
              <td className="px-3 py-1">{functionCodeText(row.fc)}</td>
              <td className="px-3 py-1 font-sans">{row.label}</td>
              <td className="px-3 py-1">{rawText(row.raw_value)}</td>
              <td className="px-3 py-1">{fixedText(row.interpreted_value, 2)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
