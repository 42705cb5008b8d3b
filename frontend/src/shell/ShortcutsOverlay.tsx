import { X } from 'lucide-react';
import { shortcutTable } from './shortcutTable';

export function ShortcutsOverlay({ onClose }: { onClose: () => void }) {
  return (
    <div
      className="fixed inset-0 z-[90] flex items-center justify-center bg-[rgba(0,0,0,0.6)]"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-label="Keyboard Shortcuts"
        className="w-[400px] rounded-lg border border-neutral-600 bg-[#1a1a1a] p-5"
      >
        <div className="mb-4 flex items-center justify-between">
          <h2 className="text-base font-medium text-white">Keyboard Shortcuts</h2>
          <button type="button" aria-label="Sluiten" onClick={onClose} className="text-neutral-400 hover:text-white">
            <X size={16} />
          </button>
        </div>
        <ul className="space-y-2">
          {shortcutTable.map((shortcut) => (
            <li key={shortcut.keys} className="flex items-center justify-between">
              <span className="text-sm text-neutral-300">{shortcut.description}</span>
              <kbd className="rounded border border-neutral-700 bg-neutral-800 px-1.5 py-0.5 font-mono text-xs text-neutral-400">
                {shortcut.keys}
              </kbd>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
