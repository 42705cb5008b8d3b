import { ChevronDown, ChevronUp, Copy, Pause, Play, Search, Trash2 } from 'lucide-react';
import { memo, useCallback, useEffect, useMemo, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { inputFieldClass } from '../common/inputField';
import { useConnectionStore } from '../stores/connectionStore';
import { useDemoStore } from '../stores/demoStore';
import {
  consoleFilters,
  clampedHeight,
  copyText,
  countDirections,
  draggedHeight,
  filterEntries,
  shownEntries,
  type ConsoleFilter,
  type ShownEntry,
} from './consoleList';
import { ConsoleRow } from './ConsoleRow';

const closedHeight = 36;

interface ConsolePanelProps {
  isOpen: boolean;
  height: number;
  onToggle: () => void;
  onHeightChange: (height: number) => void;
}

// Memoised, so tab changes in the shell do not redraw the console.
export const ConsolePanel = memo(function ConsolePanel({ isOpen, height, onToggle, onHeightChange }: ConsolePanelProps) {
  const storeEntries = useConnectionStore((state) => state.consoleEntries);
  const clearConsole = useConnectionStore((state) => state.clearConsole);
  const demoActive = useDemoStore((state) => state.active);
  const demoEntries = useDemoStore((state) => state.consoleEntries);

  const [frozen, setFrozen] = useState<ShownEntry[] | null>(null);
  const [filter, setFilter] = useState<ConsoleFilter>('all');
  const [search, setSearch] = useState('');

  const live = useMemo(
    () => shownEntries(demoActive ? demoEntries : null, storeEntries),
    [demoActive, demoEntries, storeEntries],
  );
  const shown = frozen ?? live;
  const counts = useMemo(() => countDirections(shown), [shown]);
  const visible = useMemo(() => filterEntries(shown, filter, search), [shown, filter, search]);

  const togglePause = () => setFrozen((current) => (current ? null : live));
  const copyAll = () => {
    navigator.clipboard.writeText(copyText(visible)).catch(() => {});
  };

  const startResize = useCallback(
    (event: ReactMouseEvent) => {
      event.preventDefault();
      const startY = event.clientY;
      const startHeight = height;
      const onMove = (move: MouseEvent) =>
        onHeightChange(draggedHeight(startHeight, startY, move.clientY, window.innerHeight));
      const onUp = () => {
        window.removeEventListener('mousemove', onMove);
        window.removeEventListener('mouseup', onUp);
      };
      window.addEventListener('mousemove', onMove);
      window.addEventListener('mouseup', onUp);
    },
    [height, onHeightChange],
  );

  // A window made smaller keeps the console within the bounds that a drag keeps.
  useEffect(() => {
    const follow = () => {
      const clamped = clampedHeight(height, window.innerHeight);
      if (clamped !== height) onHeightChange(clamped);
    };
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, [height, onHeightChange]);

  return (
    <section
      aria-label="Console"
      className="relative flex shrink-0 flex-col border-t border-neutral-700 bg-[#171717] transition-[height] duration-200 [transition-timing-function:ease]"
      style={{ height: isOpen ? height : closedHeight }}
    >
      {isOpen && (
        <div
          role="separator"
          aria-orientation="horizontal"
          onMouseDown={startResize}
          className="absolute inset-x-0 top-0 h-1 cursor-row-resize hover:bg-blue-500/30"
        />
      )}
      <div className="flex h-9 shrink-0 items-center gap-3 px-3">
        <button type="button" onClick={onToggle} className="flex items-center gap-1 text-xs font-medium text-neutral-300">
          Console
          {isOpen ? <ChevronDown size={14} /> : <ChevronUp size={14} />}
        </button>
        {isOpen && (
          <>
            <div className="flex gap-2 font-mono text-[10px]">
              <span className="text-green-400">TX: {counts.tx}</span>
              <span className="text-blue-400">RX: {counts.rx}</span>
              <span className={counts.errors > 0 ? 'text-red-400' : 'text-neutral-500'}>Errors: {counts.errors}</span>
            </div>
            <div className="flex gap-1">
              {consoleFilters.map(({ id, label }) => (
                <button
                  key={id}
                  type="button"
                  aria-pressed={filter === id}
                  onClick={() => setFilter(id)}
                  className={`rounded px-1.5 py-0.5 text-[10px] ${
                    filter === id ? 'bg-neutral-600 text-white' : 'text-neutral-500'
                  }`}
                >
                  {label}
                </button>
              ))}
            </div>
            <div className="ml-auto flex items-center gap-2">
              <div className="relative">
                <Search size={10} className="pointer-events-none absolute left-1.5 top-1/2 -translate-y-1/2 text-neutral-500" />
                <input
                  type="text"
                  value={search}
                  onChange={(event) => setSearch(event.target.value)}
                  placeholder="Zoek hex..."
                  className={`${inputFieldClass} w-24 py-0.5 pl-5 pr-1 text-[10px]`}
                />
              </div>
              <button
                type="button"
                title={frozen ? 'Hervat' : 'Pauzeer'}
                onClick={togglePause}
                className="text-neutral-500 hover:text-neutral-300"
              >
                {frozen ? <Play size={12} /> : <Pause size={12} />}
              </button>
              <button type="button" title="Kopieer alles" onClick={copyAll} className="text-neutral-500 hover:text-neutral-300">
                <Copy size={12} />
              </button>
              <button type="button" title="Wis console" onClick={clearConsole} className="text-neutral-500 hover:text-neutral-300">
                <Trash2 size={12} />
              </button>
            </div>
          </>
        )}
      </div>
      {isOpen && (
        <div className="min-h-0 flex-1 overflow-auto px-3 pb-1 font-mono text-[11px]">
          {visible.length === 0 ? (
            <p className="text-neutral-600">
              {shown.length === 0 ? 'Raw Modbus frames verschijnen hier...' : 'Geen resultaten voor dit filter'}
            </p>
          ) : (
            <ul>
              {visible.map(({ key, entry }) => (
                <ConsoleRow key={key} entry={entry} />
              ))}
            </ul>
          )}
        </div>
      )}
    </section>
  );
});
