import { useId } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { SelectField } from '../../common/SelectField';
import { Spinner } from '../../common/Spinner';
import { addressFromText } from './readSettings';

const readFunctionCodes = [
  { value: 1, label: 'Read Coils', code: 'FC01' },
  { value: 2, label: 'Read Discrete Inputs', code: 'FC02' },
  { value: 3, label: 'Read Holding Registers', code: 'FC03' },
  { value: 4, label: 'Read Input Registers', code: 'FC04' },
] as const;

const pollIntervals = [
  { value: 0, label: 'Eenmalig' },
  { value: 500, label: '500ms' },
  { value: 1000, label: '1s' },
  { value: 2000, label: '2s' },
  { value: 5000, label: '5s' },
  { value: 10000, label: '10s' },
] as const;

interface ReadFormProps {
  functionCode: number;
  onFunctionCodeChange: (code: number) => void;
  startText: string;
  onStartTextChange: (text: string) => void;
  countText: string;
  onCountTextChange: (text: string) => void;
  pollInterval: number;
  onPollIntervalChange: (ms: number) => void;
  autoPoll: boolean;
  onAutoPollChange: (on: boolean) => void;
  reading: boolean;
  onRead: () => void;
  error: string | null;
}

const fieldClass = `${inputFieldClass} h-9 px-3 text-sm`;
const selectClass = `${inputFieldClass} h-9 pl-3 text-sm`;
const captionClass = 'mb-1 flex items-center text-xs text-neutral-400';

export function ReadForm(props: ReadFormProps) {
  const id = useId();
  const start = addressFromText(props.startText);

  return (
    <section className="rounded-lg border border-neutral-700 bg-[#1a1a1a] p-4">
      <div className="flex flex-wrap items-end gap-4">
        <div>
          <div className={captionClass}>
            <label htmlFor={`${id}-fc`}>Function Code</label>
            <HelpTip topic="function-codes" />
          </div>
          <SelectField
            id={`${id}-fc`}
            value={props.functionCode}
            onChange={(event) => props.onFunctionCodeChange(Number(event.target.value))}
            className={selectClass}
          >
            {readFunctionCodes.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label} ({option.code})
              </option>
            ))}
          </SelectField>
        </div>
        <div>
          <div className={captionClass}>
            <label htmlFor={`${id}-start`}>Start Adres</label>
            <HelpTip topic="addressing" />
            <span className="ml-3 font-mono text-[10px] text-neutral-500">P: {start}</span>
            <span className="ml-2 font-mono text-[10px] text-white">D: {start + 1}</span>
          </div>
          <input
            id={`${id}-start`}
            value={props.startText}
            onChange={(event) => props.onStartTextChange(event.target.value)}
            className={`${fieldClass} w-32 font-mono`}
          />
        </div>
        <div>
          <div className={captionClass}>
            <label htmlFor={`${id}-count`}>Aantal</label>
          </div>
          <input
            id={`${id}-count`}
            value={props.countText}
            onChange={(event) => props.onCountTextChange(event.target.value)}
            className={`${fieldClass} w-20 font-mono`}
          />
        </div>
        <div>
          <div className={captionClass}>
            <label htmlFor={`${id}-poll`}>Poll interval</label>
            <HelpTip topic="poll-interval" />
          </div>
          <SelectField
            id={`${id}-poll`}
            value={props.pollInterval}
            onChange={(event) => props.onPollIntervalChange(Number(event.target.value))}
            className={selectClass}
          >
            {pollIntervals.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </SelectField>
        </div>
        <button
          type="button"
          onClick={props.onRead}
          disabled={props.reading}
          className="flex h-9 items-center gap-2 rounded bg-[#3B82F6] px-5 text-sm font-medium text-white transition-colors hover:bg-[#60A5FA] disabled:opacity-60"
        >
          {props.reading && <Spinner size={14} />}
          Read
        </button>
        {props.pollInterval > 0 && (
          <button
            type="button"
            role="switch"
            aria-checked={props.autoPoll}
            onClick={() => props.onAutoPollChange(!props.autoPoll)}
            className="flex h-9 items-center gap-2 text-sm text-neutral-300"
          >
            <span
              className={`relative h-5 w-9 rounded-full transition-colors ${
                props.autoPoll ? 'bg-[#3B82F6]' : 'bg-neutral-600'
              }`}
            >
              <span
                className={`absolute left-0.5 top-0.5 h-4 w-4 rounded-full bg-white transition-transform ${
                  props.autoPoll ? 'translate-x-4' : ''
                }`}
              />
            </span>
            Auto-Poll
          </button>
        )}
      </div>
      {props.error !== null && <p className="mt-3 text-sm text-red-500">{props.error}</p>}
    </section>
  );
}
