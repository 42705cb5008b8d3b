import { inputFieldClass } from '../../common/inputField';

interface ImportPanelProps {
  text: string;
  onTextChange: (text: string) => void;
  onImport: () => void;
  onCancel: () => void;
}

export function ImportPanel({ text, onTextChange, onImport, onCancel }: ImportPanelProps) {
  return (
    <section className="space-y-2 rounded-lg border border-neutral-700 bg-[#171717] p-4">
      <label className="block text-xs text-neutral-400">
        Plak template JSON:
        <textarea
          rows={4}
          value={text}
          onChange={(event) => onTextChange(event.target.value)}
          className={`${inputFieldClass} mt-1 block w-full px-3 py-2 font-mono text-xs`}
        />
      </label>
      <div className="flex gap-2">
        <button
          type="button"
          onClick={onImport}
          className="rounded bg-[#3B82F6] px-3 py-1.5 text-xs text-white hover:bg-blue-600"
        >
          Importeer
        </button>
        <button
          type="button"
          onClick={onCancel}
          className="rounded px-3 py-1.5 text-xs text-neutral-400 hover:bg-neutral-800 hover:text-white"
        >
          Annuleren
        </button>
      </div>
    </section>
  );
}
