import { Wifi } from 'lucide-react';
import { memo } from 'react';
import { HelpTip } from '../../common/HelpTip';
import type { DiscoverForm } from './discoverForm';
import { ipRangeHelp, timeoutHelp } from './helpTexts';
import { SettingField, settingInputClass } from './SettingField';

interface TcpSettingsProps {
  form: DiscoverForm;
  scanning: boolean;
  onChange: (patch: Partial<DiscoverForm>) => void;
  onDetect: () => void;
}

// Not drawn again while results arrive, only when the form or the scanning state changes.
export const TcpSettings = memo(function TcpSettings({ form, scanning, onChange, onDetect }: TcpSettingsProps) {
  return (
    <>
      <SettingField label="IP Bereik" help={<HelpTip text={ipRangeHelp} />}>
        <input
          aria-label="Eerste IP-adres"
          value={form.firstAddress}
          disabled={scanning}
          onChange={(event) => onChange({ firstAddress: event.target.value })}
          className={`${settingInputClass} w-36`}
        />
        <span className="text-neutral-500">—</span>
        <input
          aria-label="Laatste IP-adres"
          value={form.lastAddress}
          disabled={scanning}
          onChange={(event) => onChange({ lastAddress: event.target.value })}
          className={`${settingInputClass} w-36`}
        />
        <button
          type="button"
          title="Detecteer mijn netwerk"
          onClick={onDetect}
          disabled={scanning}
          className="flex items-center gap-1 rounded border border-neutral-600 px-2 py-1.5 text-xs text-neutral-300 hover:bg-neutral-700 disabled:cursor-not-allowed disabled:opacity-60"
        >
          <Wifi size={12} /> Detecteer
        </button>
      </SettingField>
      <SettingField label="Poort">
        <input
          aria-label="Poort"
          value={form.tcpPort}
          disabled={scanning}
          onChange={(event) => onChange({ tcpPort: event.target.value })}
          className={`${settingInputClass} w-20`}
        />
      </SettingField>
      <SettingField label="Timeout (ms)" help={<HelpTip text={timeoutHelp} />}>
        <input
          aria-label="Timeout (ms)"
          value={form.tcpTimeout}
          disabled={scanning}
          onChange={(event) => onChange({ tcpTimeout: event.target.value })}
          className={`${settingInputClass} w-24`}
        />
      </SettingField>
    </>
  );
});
