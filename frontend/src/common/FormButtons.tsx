import { ArrowLeft, Plus, X } from 'lucide-react';
import type { ReactNode } from 'react';

/** The plain button at the head of a sub-screen that leads back to where the user came from. */
export function BackButton({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex items-center gap-1 rounded px-2 py-1 text-sm text-neutral-400 hover:bg-neutral-800 hover:text-white"
    >
      <ArrowLeft size={14} />
      {children}
    </button>
  );
}

/** The cross at the end of a register row of an editable list. */
export function RemoveRegisterButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      aria-label="Verwijder register"
      onClick={onClick}
      className="rounded p-1 text-neutral-500 hover:text-[#EF4444]"
    >
      <X size={14} />
    </button>
  );
}

/** The link under an editable register list that adds a row. */
export function AddRegisterButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="mt-2 flex items-center gap-1 text-xs text-blue-400 hover:text-blue-300"
    >
      <Plus size={14} />
      Register toevoegen
    </button>
  );
}
