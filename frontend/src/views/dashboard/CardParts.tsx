import { Cable, Network } from 'lucide-react';
import type { ReactNode } from 'react';
import { Spinner } from '../../common/Spinner';

export const cardClass = 'flex flex-col rounded-lg border border-neutral-700 bg-[#1a1a1a]';

export function LinkIcon({ serial }: { serial: boolean }) {
  return serial ? (
    <Cable size={12} color="#FB923C" className="shrink-0" role="img" aria-label="serial" />
  ) : (
    <Network size={12} color="#3B82F6" className="shrink-0" role="img" aria-label="tcp" />
  );
}

/** One reading: the label at the left, the value and unit at the right, or a spinner until it is read. */
export function ReadingRow({ label, value, unit }: { label: string; value: number | undefined; unit: string }) {
  return (
    <div className="flex items-center justify-between py-1 text-sm">
      <span className="text-neutral-400">{label}</span>
      {value === undefined ? (
        <Spinner size={14} className="text-neutral-500" role="img" aria-label="laden" />
      ) : (
        <span className="font-mono text-white">{`${value} ${unit}`}</span>
      )}
    </div>
  );
}

export function CardFooter({ left, intervalSeconds }: { left: ReactNode; intervalSeconds: number }) {
  return (
    <div className="flex items-center justify-between border-t border-neutral-700 px-4 py-2 text-xs text-neutral-500">
      <span>{left}</span>
      <span>{`Poll: elke ${intervalSeconds}s`}</span>
    </div>
  );
}
