import { Settings, X } from 'lucide-react';
import { inputFieldClass } from '../../common/inputField';
import { StatusWave } from '../../common/StatusWave';
import type { ConnectionInfo } from '../../types';
import { CardFooter, cardClass, LinkIcon, ReadingRow } from './CardParts';
import { pollIntervalOptions, type DashboardCard } from './dashboardCards';

interface ConnectionCardProps {
  card: DashboardCard;
  connection: ConnectionInfo | undefined;
  settingsOpen: boolean;
  onToggleSettings: () => void;
  onClose: () => void;
  onRename: (name: string) => void;
  onIntervalChange: (interval: number) => void;
}

function slaveText(connection: ConnectionInfo | undefined): string {
  return connection && connection.slave_id !== 0 ? String(connection.slave_id) : '?';
}

export function ConnectionCard({
  card,
  connection,
  settingsOpen,
  onToggleSettings,
  onClose,
  onRename,
  onIntervalChange,
}: ConnectionCardProps) {
  const serial = connection?.conn_type === 'rtu' || connection?.conn_type === 'ascii';
  return (
    <article aria-label={card.name} className={cardClass}>
      <div className="flex items-start gap-2 px-4 pb-2 pt-3">
        <StatusWave status={card.status === 'online' ? 'online' : 'offline'} />
        <div className="min-w-0 flex-1">
          <input
            aria-label="Naam"
            value={card.name}
            onChange={(event) => onRename(event.target.value)}
            className="w-full bg-transparent text-sm font-medium text-white outline-none"
          />
          <div className="mt-0.5 flex items-center gap-1.5 text-xs text-neutral-500">
            <LinkIcon serial={serial} />
            <span className="truncate font-mono">{connection?.details ?? '?'}</span>
            <span className="shrink-0">{`ID: ${slaveText(connection)}`}</span>
          </div>
        </div>
        <button
          type="button"
          aria-label="Instellingen"
          aria-expanded={settingsOpen}
          onClick={onToggleSettings}
          className="rounded p-1 text-neutral-500 hover:bg-neutral-800 hover:text-neutral-300"
        >
          <Settings size={14} />
        </button>
        <button
          type="button"
          aria-label="Sluiten"
          onClick={onClose}
          className="rounded p-1 text-neutral-500 hover:bg-neutral-800 hover:text-[#EF4444]"
        >
          <X size={14} />
        </button>
      </div>
      {settingsOpen && (
        <div className="mx-4 mb-2 space-y-2 rounded bg-neutral-800/50 p-3 text-xs">
          <label className="flex items-center justify-between gap-2 text-neutral-400">
            Poll interval
            <select
              value={card.pollInterval}
              onChange={(event) => onIntervalChange(Number(event.target.value))}
              className={`${inputFieldClass} px-2 py-1 text-xs`}
            >
              {pollIntervalOptions.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </select>
          </label>
          <div className="text-neutral-500">{`${card.registers.length} registers geconfigureerd`}</div>
        </div>
      )}
      <div className="flex-1 px-4 pb-2">
        {card.registers.map((register) => (
          <ReadingRow
            key={register.address}
            label={register.label}
            value={card.values[register.address]}
            unit={register.unit}
          />
        ))}
      </div>
      <CardFooter left={`Laatst gepolld: ${card.lastPoll ?? '—'}`} intervalSeconds={card.pollInterval / 1000} />
    </article>
  );
}
