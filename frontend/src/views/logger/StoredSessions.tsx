import { Download, Eye, Square, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import type { LogSession } from '../../types';
import { dateTimeText, sessionDurationText, type ExportFormat } from './loggerTexts';

interface StoredSessionsProps {
  sessions: LogSession[];
  /** Show the table with its header even when it is empty (demo mode). */
  alwaysShowTable: boolean;
  /** Whether the row offers a stop: a recording this view does not hold itself. */
  canStop: (session: LogSession) => boolean;
  onView: (session: LogSession) => void;
  onExport: (session: LogSession, format: ExportFormat) => void;
  onDelete: (session: LogSession) => void;
  onStop: (session: LogSession) => void;
}

function ActionButton({ title, onClick, children }: { title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      className="rounded p-1 text-neutral-400 hover:bg-neutral-800 hover:text-white"
    >
      {children}
    </button>
  );
}

export function StoredSessions({
  sessions,
  alwaysShowTable,
  canStop,
  onView,
  onExport,
  onDelete,
  onStop,
}: StoredSessionsProps) {
  return (
    <section className="rounded-lg border border-neutral-700 bg-[#171717] p-4">
      <h3 className="mb-3 text-sm font-medium text-neutral-300">Eerdere sessies</h3>
      {sessions.length === 0 && !alwaysShowTable ? (
        <p className="text-sm text-neutral-500">Geen opgeslagen sessies</p>
      ) : (
        <table className="w-full text-left text-xs">
          <thead className="text-neutral-500">
            <tr>
              <th className="pb-2 font-normal">Naam</th>
              <th className="pb-2 font-normal">Verbinding</th>
              <th className="pb-2 font-normal">Start</th>
              <th className="pb-2 font-normal">Duur</th>
              <th className="pb-2 font-normal">Records</th>
              <th className="pb-2 font-normal">Acties</th>
            </tr>
          </thead>
          <tbody className="text-neutral-300">
            {sessions.map((session) => (
              <tr key={session.id} className="border-t border-neutral-800">
                <td className="py-1.5 pr-3">{session.name}</td>
                <td className="py-1.5 pr-3 font-mono text-neutral-400">{session.connection_info}</td>
                <td className="py-1.5 pr-3 font-mono">{dateTimeText(session.start_time)}</td>
                <td className="py-1.5 pr-3 font-mono">{sessionDurationText(session)}</td>
                <td className="py-1.5 pr-3 font-mono">{session.record_count.toLocaleString()}</td>
                <td className="py-1">
                  <div className="flex items-center gap-1">
                    <ActionButton title="Bekijk" onClick={() => onView(session)}>
                      <Eye size={14} />
                    </ActionButton>
                    <ActionButton title="Export CSV" onClick={() => onExport(session, 'csv')}>
                      <Download size={14} />
                    </ActionButton>
                    <ActionButton title="Export JSON" onClick={() => onExport(session, 'json')}>
                      <span className="font-mono text-[10px]">JSON</span>
                    </ActionButton>
                    <ActionButton title="Verwijder" onClick={() => onDelete(session)}>
                      <Trash2 size={14} />
                    </ActionButton>
                    {canStop(session) && (
                      <ActionButton title="Stop Logging" onClick={() => onStop(session)}>
                        <Square size={14} className="text-[#EF4444]" />
                      </ActionButton>
                    )}
                  </div>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
