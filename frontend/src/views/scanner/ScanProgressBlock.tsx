import { Spinner } from '../../common/Spinner';
import type { ScanProgress } from '../../types';
import { fcShortLabels } from './scanTables';

interface ScanProgressBlockProps {
  progress: ReadonlyMap<number, ScanProgress>;
  resultCount: number;
  scanning: boolean;
}

function progressLine(entry: ScanProgress): string {
  return (
    `${fcShortLabels[entry.function_code] ?? `FC${entry.function_code}`}: ` +
    `${entry.scanned.toLocaleString()} / ${entry.total.toLocaleString()} (${Math.round(entry.percent)}%) — ` +
    `${entry.found_count} registers gevonden`
  );
}

export function ScanProgressBlock({ progress, resultCount, scanning }: ScanProgressBlockProps) {
  const entries = [...progress.values()].sort((a, b) => a.function_code - b.function_code);
  return (
    <section className="space-y-3 rounded-lg border border-neutral-700 bg-[#1a1a1a] p-4">
      {entries.map((entry) => (
        <div key={entry.function_code}>
          <div className="mb-1 flex items-center justify-between text-xs text-neutral-400">
            <span>{progressLine(entry)}</span>
            {scanning && <Spinner size={14} className="text-neutral-400" />}
          </div>
          <div className="h-1 overflow-hidden rounded bg-neutral-700">
            <div className="h-full bg-[#3B82F6]" style={{ width: `${Math.min(100, entry.percent)}%` }} />
          </div>
        </div>
      ))}
      <div className="pt-2 text-center">
        <span className="font-mono text-3xl font-semibold text-white">{resultCount.toLocaleString()}</span>{' '}
        <span className="text-sm text-neutral-400">registers gevonden</span>
      </div>
    </section>
  );
}
