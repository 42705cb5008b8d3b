import { Fragment, memo } from 'react';
import type { ConsoleDirection, ConsoleEntry } from '../stores/connectionStore';

const badgeClass: Record<ConsoleDirection, string> = {
  TX: 'text-neutral-300 bg-neutral-700',
  RX: 'text-blue-400 bg-blue-500/20',
  INFO: 'text-neutral-500 bg-neutral-800',
  ERROR: 'text-red-400 bg-red-500/15',
};

const messageClass: Record<ConsoleDirection, string> = {
  TX: 'text-neutral-400',
  RX: 'text-blue-400',
  INFO: 'text-neutral-500',
  ERROR: 'text-red-400',
};

// Entries never change once added, so a row renders once however often the list grows.
export const ConsoleRow = memo(function ConsoleRow({ entry }: { entry: ConsoleEntry }) {
  return (
    <li className="flex flex-wrap items-baseline gap-x-2 break-all py-px">
      <span className="text-[10px] text-neutral-600">{entry.timestamp}</span>
      <span className={`rounded px-1 text-[9px] font-semibold ${badgeClass[entry.direction]}`}>{entry.direction}</span>
      {entry.parts ? (
        <span>
          {entry.parts.map((part, index) => (
            <Fragment key={index}>
              {index > 0 && ' '}
              <span style={{ color: part.color }}>{part.text}</span>
            </Fragment>
          ))}
        </span>
      ) : (
        <span className={messageClass[entry.direction]}>{entry.message}</span>
      )}
      {entry.description && <span className="text-[10px] text-neutral-600">— {entry.description}</span>}
    </li>
  );
});
