import { useId } from 'react';
import { formFieldClass } from './formFieldClass';

interface ImportPanelProps {
  text: string;
  onTextChange: (text: string) => void;
  onImport: () => void;
  onCancel: () => void;
}

export function ImportPanel({ text, onTextChange, onImport, onCancel }: ImportPanelProps) {
  const fieldId = useId();
  return (
    <div className="space-y-2 rounded border border-neutral-700 bg-[#1a1a1a] p-3">
      <label htmlFor={fieldId} className="block text-xs text-neutral-400">
        Plak profiel JSON:
      </label>
      <textarea
        id={fieldId}
        rows={4}
        value={text}
        onChange={(event) => onTextChange(event.target.value)}
        className={formFieldClass}
      />
      <div className="flex gap-2">
        <button
          type="button"
          onClick={onImport}
          className="rounded bg-[#3B82F6] px-3 py-1 text-xs text-white hover:bg-[#60A5FA]"
        >
          Importeer
        </button>
        <button
          type="button"
          onClick={onCancel}
          className="rounded border border-neutral-600 px-3 py-1 text-xs text-neutral-400 hover:text-neutral-300"
        >
          Annuleren
        </button>
      </div>
    </div>
  );
}
