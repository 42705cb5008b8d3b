import { RefreshCw, Wifi } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { SelectField } from '../../common/SelectField';
import { Spinner } from '../../common/Spinner';
import type { SerialPortEntry } from '../../types';
import { baudRates, parities, portOptionText, stopBitChoices, type ConnectForm } from './connectForm';
import { formFieldClass } from './formFieldClass';

interface ConnectionFieldsProps {
  form: ConnectForm;
  onChange: (patch: Partial<ConnectForm>) => void;
  busy: boolean;
  localAddress: string | null;
  onUseLocalAddress: () => void;
  ports: SerialPortEntry[];
  loadingPorts: boolean;
  onRefreshPorts: () => void;
}

interface FieldProps {
  label: string;
  help: ReactNode;
  extra?: ReactNode;
  children: (id: string) => ReactNode;
}

function Field({ label, help, extra, children }: FieldProps) {
  const id = useId();
  return (
    <div>
      <div className="mb-1 flex items-center">
        <label htmlFor={id} className="text-sm text-neutral-400">
          {label}
        </label>
        {help}
        {extra}
      </div>
      {children(id)}
    </div>
  );
}

function PortSelect({ id, ports, value, disabled, onChange }: {
  id: string;
  ports: SerialPortEntry[];
  value: string;
  disabled: boolean;
  onChange: (name: string) => void;
}) {
  // A port chosen by a profile, or one that left the list, stays chosen and is offered as it is.
  const unlisted = value !== '' && !ports.some((port) => port.name === value);
  return (
    <SelectField
      id={id}
      value={value}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value)}
      wrapperClassName="min-w-0 flex-1"
      className={formFieldClass}
    >
      {unlisted && <option value={value}>{value}</option>}
      {ports.length === 0 ? (
        <option value="">Geen poorten gevonden</option>
      ) : (
        ports.map((port) => (
          <option key={port.name} value={port.name}>
            {portOptionText(port)}
          </option>
        ))
      )}
    </SelectField>
  );
}

function ChoiceSelect({ id, choices, value, disabled, onChange }: {
  id: string;
  choices: readonly (string | number)[];
  value: string | number;
  disabled: boolean;
  onChange: (text: string) => void;
}) {
  // A loaded profile may hold a value outside the fixed choices; it is offered as it is.
  const unlisted = !choices.includes(value);
  return (
    <SelectField
      id={id}
      value={value}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value)}
      wrapperClassName="w-full"
      className={formFieldClass}
    >
      {unlisted && <option value={value}>{value}</option>}
      {choices.map((choice) => (
        <option key={choice} value={choice}>
          {choice}
        </option>
      ))}
    </SelectField>
  );
}

type TextKey = 'ipAddress' | 'tcpPort' | 'slaveId';

function TextInput({ id, name, form, busy, onChange }: {
  id: string;
  name: TextKey;
  form: ConnectForm;
  busy: boolean;
  onChange: (patch: Partial<ConnectForm>) => void;
}) {
  return (
    <input
      id={id}
      type="text"
      value={form[name]}
      disabled={busy}
      onChange={(event) => onChange({ [name]: event.target.value })}
      className={formFieldClass}
    />
  );
}

export function ConnectionFields({
  form,
  onChange,
  busy,
  localAddress,
  onUseLocalAddress,
  ports,
  loadingPorts,
  onRefreshPorts,
}: ConnectionFieldsProps) {
  return (
    <div className="space-y-4">
      {form.mode === 'tcp' ? (
        <>
          <Field
            label="IP Adres"
            help={<HelpTip topic="tcp-vs-rtu" />}
            extra={
              localAddress !== null && (
                <button
                  type="button"
                  onClick={onUseLocalAddress}
                  disabled={busy}
                  className="ml-auto flex items-center gap-1 text-xs text-blue-400 hover:text-blue-300 disabled:cursor-not-allowed disabled:opacity-60"
                >
                  <Wifi size={12} /> Mijn IP: {localAddress}
                </button>
              )
            }
          >
            {(id) => (
              <TextInput id={id} name="ipAddress" form={form} busy={busy} onChange={onChange} />
            )}
          </Field>
          <Field
            label="Poort"
            help={<HelpTip text="De standaard Modbus TCP poort is 502. Sommige apparaten gebruiken een andere poort." />}
          >
            {(id) => (
              <TextInput id={id} name="tcpPort" form={form} busy={busy} onChange={onChange} />
            )}
          </Field>
        </>
      ) : (
        <>
          <Field label="COM Poort" help={<HelpTip topic="com-port" />}>
            {(id) => (
              <div className="flex gap-2">
                <PortSelect
                  id={id}
                  ports={ports}
                  value={form.serialPort}
                  disabled={busy}
                  onChange={(serialPort) => onChange({ serialPort })}
                />
                <button
                  type="button"
                  aria-label="Poorten vernieuwen"
                  onClick={onRefreshPorts}
                  disabled={busy || loadingPorts}
                  className="shrink-0 rounded border border-neutral-600 bg-neutral-700 px-2.5 text-neutral-300 hover:bg-neutral-600 disabled:cursor-not-allowed disabled:opacity-60"
                >
                  <Spinner icon={RefreshCw} turning={loadingPorts} size={14} />
                </button>
              </div>
            )}
          </Field>
          <Field label="Baudrate" help={<HelpTip topic="baud-rate" />}>
            {(id) => (
              <ChoiceSelect
                id={id}
                choices={baudRates}
                value={form.baudRate}
                disabled={busy}
                onChange={(text) => onChange({ baudRate: Number(text) })}
              />
            )}
          </Field>
          <Field label="Parity" help={<HelpTip topic="parity" />}>
            {(id) => (
              <ChoiceSelect
                id={id}
                choices={parities}
                value={form.parity}
                disabled={busy}
                onChange={(text) => onChange({ parity: text })}
              />
            )}
          </Field>
          <Field
            label="Stop Bits"
            help={<HelpTip text="Aantal stop bits. Standaard 1. Gebruik 2 alleen als het apparaat dit vereist." />}
          >
            {(id) => (
              <ChoiceSelect
                id={id}
                choices={stopBitChoices}
                value={form.stopBits}
                disabled={busy}
                onChange={(text) => onChange({ stopBits: Number(text) })}
              />
            )}
          </Field>
        </>
      )}
      <Field label="Slave ID" help={<HelpTip topic="slave-id" />}>
        {(id) => (
          <TextInput id={id} name="slaveId" form={form} busy={busy} onChange={onChange} />
        )}
      </Field>
    </div>
  );
}
