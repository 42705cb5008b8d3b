import { HelpTip } from '../../common/HelpTip';
import type { ConnectMode } from './connectForm';

const modes: { mode: ConnectMode; label: string; chosenClass: string }[] = [
  { mode: 'tcp', label: 'TCP', chosenClass: 'bg-blue-500 text-white' },
  { mode: 'rtu', label: 'RTU', chosenClass: 'bg-orange-500 text-white' },
  { mode: 'ascii', label: 'ASCII', chosenClass: 'bg-purple-500 text-white' },
];

interface ModeButtonsProps {
  mode: ConnectMode;
  busy: boolean;
  onSelect: (mode: ConnectMode) => void;
}

export function ModeButtons({ mode, busy, onSelect }: ModeButtonsProps) {
  return (
    <div className="flex items-center gap-2">
      {modes.map((choice) => (
        <button
          key={choice.mode}
          type="button"
          aria-pressed={choice.mode === mode}
          aria-disabled={busy}
          onClick={() => {
            if (!busy) onSelect(choice.mode);
          }}
          className={`rounded px-4 py-1.5 text-sm font-medium transition-colors ${
            choice.mode === mode ? choice.chosenClass : 'bg-neutral-700 text-neutral-400 hover:bg-neutral-600'
          } ${busy ? 'cursor-not-allowed opacity-60' : ''}`}
        >
          {choice.label}
        </button>
      ))}
      <HelpTip topic="tcp-vs-rtu" />
    </div>
  );
}
