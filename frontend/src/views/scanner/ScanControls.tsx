import { Search, Square } from 'lucide-react';
import { useId } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { SelectField } from '../../common/SelectField';
import { fcLongLabels, scanBatchSizes, scanFunctionCodes, scanRangePresets } from './scanTables';

const batchHelp =
  'Hoeveel registers per verzoek worden gelezen. Grotere batches zijn sneller maar sommige apparaten ondersteunen maximaal 25 of 50 registers per keer.';

interface ScanControlsProps {
  selectedCodes: ReadonlySet<number>;
  onToggleCode: (code: number) => void;
  startText: string;
  endText: string;
  onRangeChange: (startText: string, endText: string) => void;
  batchSize: number;
  onBatchSizeChange: (size: number) => void;
  scanning: boolean;
  estimate: string | null;
  onStart: () => void;
  onStop: () => void;
}

const headingClass = 'flex items-center text-xs font-medium text-neutral-400';
const rangeFieldClass = `${inputFieldClass} h-9 w-24 px-3 font-mono text-sm disabled:opacity-50`;

export function ScanControls(props: ScanControlsProps) {
  const id = useId();
  const { scanning } = props;
  return (
    <section className="space-y-4 rounded-lg border border-neutral-700 bg-[#1a1a1a] p-4">
      <div className="flex flex-wrap items-center gap-x-6 gap-y-2">
        <h3 className={headingClass}>
          Function Codes
          <HelpTip topic="function-codes" />
        </h3>
        {scanFunctionCodes.map((code) => {
          const checked = props.selectedCodes.has(code);
          return (
            <label
              key={code}
              className={`flex items-center gap-2 text-sm ${checked ? 'text-neutral-200' : 'text-neutral-500'}`}
            >
              <input
                type="checkbox"
                checked={checked}
                disabled={scanning}
                onChange={() => props.onToggleCode(code)}
                className="h-4 w-4 accent-[#3B82F6]"
              />
              {fcLongLabels[code]}
            </label>
          );
        })}
      </div>
      <div className="flex flex-wrap items-end gap-4">
        <div>
          <h3 className={`${headingClass} mb-1`}>
            Adresbereik
            <HelpTip topic="addressing" />
          </h3>
          <div className="flex items-center gap-2">
            <input
              aria-label="Start"
              value={props.startText}
              disabled={scanning}
              onChange={(event) => props.onRangeChange(event.target.value, props.endText)}
              className={rangeFieldClass}
            />
            <span className="text-neutral-500">—</span>
            <input
              aria-label="Eind"
              value={props.endText}
              disabled={scanning}
              onChange={(event) => props.onRangeChange(props.startText, event.target.value)}
              className={rangeFieldClass}
            />
          </div>
        </div>
        <div className="flex gap-2">
          {scanRangePresets.map((preset) => (
            <button
              key={preset.label}
              type="button"
              disabled={scanning}
              onClick={() => props.onRangeChange(String(preset.start), String(preset.end))}
              className="h-9 rounded border border-neutral-600 px-3 text-xs text-neutral-300 hover:bg-neutral-700 disabled:opacity-50"
            >
              {preset.label}
            </button>
          ))}
        </div>
        <div>
          <h3 className={`${headingClass} mb-1`}>
            <label htmlFor={`${id}-batch`}>Batch</label>
            <HelpTip text={batchHelp} />
          </h3>
          <SelectField
            id={`${id}-batch`}
            value={props.batchSize}
            disabled={scanning}
            onChange={(event) => props.onBatchSizeChange(Number(event.target.value))}
            className="h-9 pl-3 text-sm disabled:opacity-50"
          >
            {scanBatchSizes.map((size) => (
              <option key={size} value={size}>
                {size}
              </option>
            ))}
          </SelectField>
        </div>
        <div className="flex h-9 items-center">
          {scanning ? (
            <button
              type="button"
              onClick={props.onStop}
              className="flex h-9 items-center gap-2 rounded border border-[#EF4444] px-5 text-sm font-medium text-[#EF4444] hover:bg-red-500/10"
            >
              <Square size={14} />
              Stop
            </button>
          ) : (
            <button
              type="button"
              onClick={props.onStart}
              disabled={props.selectedCodes.size === 0}
              className="flex h-9 items-center gap-2 rounded bg-[#3B82F6] px-5 text-sm font-medium text-white hover:bg-[#60A5FA] disabled:opacity-50 disabled:hover:bg-[#3B82F6]"
            >
              <Search size={14} />
              Start Scan
            </button>
          )}
          <HelpTip topic="register-scanner" />
        </div>
        {!scanning && props.selectedCodes.size > 0 && props.estimate !== null && (
          <div className="flex h-9 items-center text-xs text-neutral-500">Geschatte scantijd: {props.estimate}</div>
        )}
      </div>
    </section>
  );
}
