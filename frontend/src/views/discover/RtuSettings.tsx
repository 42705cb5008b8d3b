import { RefreshCw } from 'lucide-react';
import { memo } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { SelectField } from '../../common/SelectField';
import { Spinner } from '../../common/Spinner';
import type { SerialPortEntry } from '../../types';
import { baudRates, parities, stopBitChoices, type DiscoverForm } from './discoverForm';
import { portOptionText } from './discoverTexts';
import { slaveRangeHelp, timeoutHelp } from './helpTexts';
import { SettingField, settingInputClass } from './SettingField';

interface RtuSettingsProps {
  form: DiscoverForm;
  scanning: boolean;
  ports: SerialPortEntry[];
  loadingPorts: boolean;
  onChange: (patch: Partial<DiscoverForm>) => void;
  onRefreshPorts: () => void;
}

// Not drawn again while results arrive, only when the form or the scanning state changes.
export const RtuSettings = memo(function RtuSettings({ form, scanning, ports, loadingPorts, onChange, onRefreshPorts }: RtuSettingsProps) {
  // A chosen port that left a refreshed list stays chosen and is offered as it is.
  const unlisted = form.serialPort !== '' && !ports.some((port) => port.name === form.serialPort);
  return (
    <>
      <SettingField label="COM Poort">
        <SelectField
          aria-label="COM Poort"
          value={form.serialPort}
          disabled={scanning}
          onChange={(event) => onChange({ serialPort: event.target.value })}
          wrapperClassName="w-44"
          className={settingInputClass}
        >
          {unlisted && <option value={form.serialPort}>{form.serialPort}</option>}
          {ports.length === 0 ? (
            <option value="">Geen poorten</option>
          ) : (
            ports.map((port) => (
              <option key={port.name} value={port.name}>
                {portOptionText(port)}
              </option>
            ))
          )}
        </SelectField>
        <button
          type="button"
          aria-label="Poorten vernieuwen"
          onClick={onRefreshPorts}
          disabled={scanning || loadingPorts}
          className="rounded border border-neutral-600 p-1.5 text-neutral-300 hover:bg-neutral-700 disabled:cursor-not-allowed disabled:opacity-60"
        >
          <Spinner icon={RefreshCw} turning={loadingPorts} size={14} />
        </button>
      </SettingField>
      <SettingField label="Baud">
        <SelectField
          aria-label="Baud"
          value={form.baudRate}
          disabled={scanning}
          onChange={(event) => onChange({ baudRate: Number(event.target.value) })}
          className={settingInputClass}
        >
          {baudRates.map((rate) => (
            <option key={rate} value={rate}>
              {rate}
            </option>
          ))}
        </SelectField>
      </SettingField>
      <SettingField label="Parity">
        <SelectField
          aria-label="Parity"
          value={form.parity}
          disabled={scanning}
          onChange={(event) => onChange({ parity: event.target.value })}
          className={settingInputClass}
        >
          {parities.map((parity) => (
            <option key={parity} value={parity}>
              {parity}
            </option>
          ))}
        </SelectField>
      </SettingField>
      <SettingField label="Stop">
        <SelectField
          aria-label="Stop"
          value={form.stopBits}
          disabled={scanning}
          onChange={(event) => onChange({ stopBits: Number(event.target.value) })}
          className={settingInputClass}
        >
          {stopBitChoices.map((bits) => (
            <option key={bits} value={bits}>
              {bits}
            </option>
          ))}
        </SelectField>
      </SettingField>
      <SettingField label="Slave ID Bereik" help={<HelpTip text={slaveRangeHelp} />}>
        <input
          aria-label="Eerste slave ID"
          value={form.firstSlaveId}
          disabled={scanning}
          onChange={(event) => onChange({ firstSlaveId: event.target.value })}
          className={`${settingInputClass} w-16`}
        />
        <span className="text-neutral-500">—</span>
        <input
          aria-label="Laatste slave ID"
          value={form.lastSlaveId}
          disabled={scanning}
          onChange={(event) => onChange({ lastSlaveId: event.target.value })}
          className={`${settingInputClass} w-16`}
        />
      </SettingField>
      <SettingField label="Timeout (ms)" help={<HelpTip text={timeoutHelp} />}>
        <input
          aria-label="Timeout (ms)"
          value={form.serialTimeout}
          disabled={scanning}
          onChange={(event) => onChange({ serialTimeout: event.target.value })}
          className={`${settingInputClass} w-24`}
        />
      </SettingField>
    </>
  );
});
