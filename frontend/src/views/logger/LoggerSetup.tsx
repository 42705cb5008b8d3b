import { Play, Square } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import type { ConnectionInfo } from '../../types';
import { connectionChoiceText, defaultSessionName, intervalOptions } from './loggerTexts';
import type { RegisterRow } from './registerRows';
import { RegisterTable } from './RegisterTable';

const fieldClass = `${inputFieldClass} w-full px-3 py-2 text-sm disabled:opacity-50`;

const onlyChangesHelp =
  'Log alleen een nieuwe waarde als deze verschilt van de vorige meting. Scheelt veel opslagruimte bij langdurige sessies.';

export interface SetupFields {
  connectionId: string;
  sessionName: string;
  intervalMs: number;
  onlyChanges: boolean;
  rawHex: boolean;
  rows: RegisterRow[];
}

interface LoggerSetupProps {
  connections: ConnectionInfo[];
  fields: SetupFields;
  onChange: (fields: Partial<SetupFields>) => void;
  recording: boolean;
  onStart: () => void;
  onStop: () => void;
}

interface FieldProps {
  label: string;
  htmlFor: string;
  help?: ReactNode;
  children: ReactNode;
}

function Field({ label, htmlFor, help, children }: FieldProps) {
  return (
    <div>
      <div className="mb-1 flex items-center text-xs text-neutral-400">
        <label htmlFor={htmlFor}>{label}</label>
        {help}
      </div>
      {children}
    </div>
  );
}

export function LoggerSetup({ connections, fields, onChange, recording, onStart, onStop }: LoggerSetupProps) {
  const canStart = fields.connectionId !== '' && connections.length > 0;
  // A chosen link that has been closed stays the view's choice; without an option of its own the select
  // would show the first open link as chosen instead.
  const heldLinkGone =
    fields.connectionId !== '' && !connections.some((connection) => connection.id === fields.connectionId);
  const connectionFieldId = useId();
  const nameFieldId = useId();
  const intervalFieldId = useId();
  return (
    <section className="space-y-4 rounded-lg border border-neutral-700 bg-[#171717] p-4">
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <Field label="Verbinding" htmlFor={connectionFieldId}>
          <select
            id={connectionFieldId}
            value={fields.connectionId}
            disabled={recording}
            onChange={(event) => onChange({ connectionId: event.target.value })}
            className={fieldClass}
          >
            {connections.length === 0 ? (
              <option value="">Geen verbindingen</option>
            ) : (
              <>
                {heldLinkGone && <option value={fields.connectionId} disabled />}
                {connections.map((connection) => (
                  <option key={connection.id} value={connection.id}>
                    {connectionChoiceText(connection)}
                  </option>
                ))}
              </>
            )}
          </select>
        </Field>
        <Field label="Sessienaam" htmlFor={nameFieldId}>
          <input
            id={nameFieldId}
            value={fields.sessionName}
            disabled={recording}
            placeholder={defaultSessionName(Date.now())}
            onChange={(event) => onChange({ sessionName: event.target.value })}
            className={fieldClass}
          />
        </Field>
        <Field label="Poll interval" htmlFor={intervalFieldId} help={<HelpTip topic="poll-interval" />}>
          <select
            id={intervalFieldId}
            value={fields.intervalMs}
            disabled={recording}
            onChange={(event) => onChange({ intervalMs: Number(event.target.value) })}
            className={fieldClass}
          >
            {intervalOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.caption}
              </option>
            ))}
          </select>
        </Field>
      </div>
      <div className="flex flex-wrap items-center gap-6 text-xs text-neutral-300">
        <span className="flex items-center">
          <label className="flex items-center gap-2">
            <input
              type="checkbox"
              checked={fields.onlyChanges}
              disabled={recording}
              onChange={(event) => onChange({ onlyChanges: event.target.checked })}
              className="accent-[#3B82F6]"
            />
            Alleen bij verandering loggen
          </label>
          <HelpTip text={onlyChangesHelp} />
        </span>
        <label className="flex items-center gap-2">
          <input
            type="checkbox"
            checked={fields.rawHex}
            disabled={recording}
            onChange={(event) => onChange({ rawHex: event.target.checked })}
            className="accent-[#3B82F6]"
          />
          Inclusief raw hex waarden
        </label>
      </div>
      {!recording && <RegisterTable rows={fields.rows} onChange={(rows) => onChange({ rows })} />}
      {recording ? (
        <button
          type="button"
          onClick={onStop}
          className="flex items-center gap-2 rounded bg-[#EF4444] px-4 py-2 text-sm font-medium text-white hover:bg-red-600"
        >
          <Square size={14} />
          Stop Logging
        </button>
      ) : (
        <button
          type="button"
          onClick={onStart}
          disabled={!canStart}
          className="flex items-center gap-2 rounded bg-[#22C55E] px-4 py-2 text-sm font-medium text-white hover:bg-green-600 disabled:cursor-not-allowed disabled:opacity-50"
        >
          <Play size={14} />
          Start Logging
        </button>
      )}
    </section>
  );
}
