import { formFieldClass } from './formFieldClass';

interface SaveProfileFieldProps {
  name: string;
  onNameChange: (name: string) => void;
  onSave: () => void;
  onCancel: () => void;
}

export function SaveProfileField({ name, onNameChange, onSave, onCancel }: SaveProfileFieldProps) {
  return (
    <div className="flex gap-2">
      <input
        type="text"
        value={name}
        placeholder="Profielnaam, bijv. Eastron via TCP"
        onChange={(event) => onNameChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSave();
        }}
        className={formFieldClass}
      />
      <button type="button" onClick={onSave} className="shrink-0 rounded bg-[#3B82F6] px-3 text-sm text-white hover:bg-[#60A5FA]">
        Opslaan
      </button>
      <button
        type="button"
        onClick={onCancel}
        className="shrink-0 rounded border border-neutral-600 px-3 text-sm text-neutral-400 hover:text-neutral-300"
      >
        Annuleer
      </button>
    </div>
  );
}
