import { LoaderCircle } from 'lucide-react';
import { HelpTip } from '../../common/HelpTip';
import { quickTestRows } from './connectForm';
import { ErrorText } from './ErrorText';

interface QuickTestProps {
  values: number[] | null;
  testing: boolean;
  error: string | null;
  onTest: () => void;
}

export function QuickTest({ values, testing, error, onTest }: QuickTestProps) {
  return (
    <section className="space-y-3 rounded border border-neutral-700 bg-[#171717] p-4">
      <h3 className="flex items-center text-sm font-medium text-white">
        Quick Test
        <HelpTip topic="function-codes" />
      </h3>
      <button
        type="button"
        onClick={onTest}
        disabled={testing}
        className="flex items-center gap-2 rounded border border-neutral-600 px-3 py-1.5 text-sm text-neutral-300 hover:bg-neutral-700 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {testing && <LoaderCircle size={14} className="animate-spin" />}
        Test: lees eerste 10 holding registers
      </button>
      {error && <ErrorText text={error} />}
      {values && (
        <table className="w-full font-mono text-xs">
          <thead>
            <tr className="border-b border-neutral-700 text-left text-neutral-500">
              <th className="py-1 font-normal">Adres</th>
              <th className="py-1 font-normal">Raw Hex</th>
              <th className="py-1 font-normal">Decimaal</th>
            </tr>
          </thead>
          <tbody>
            {quickTestRows(values).map((row) => (
              <tr key={row.address} className="border-b border-neutral-800 text-neutral-300">
                <td className="py-1 text-neutral-500">{row.address}</td>
                <td className="py-1 text-blue-400">{row.hex}</td>
                <td className="py-1">{row.decimal}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
