import { Copy, Save, X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { inputFieldClass } from '../../common/inputField';
import { NumberField } from '../../common/NumberField';
import { BackButton } from '../../common/FormButtons';
import type { DeviceTemplate } from '../../types';
import { EditorRegisters } from './EditorRegisters';
import { editorCategoryChoices, protocolChoices } from './templateChoices';
import { addTag } from './templateEditing';

interface TemplateEditorProps {
  template: DeviceTemplate;
  onChange: (template: DeviceTemplate) => void;
  onCancel: () => void;
  onSave: () => void;
  onCopyJson: () => void;
}

const fieldClass = `${inputFieldClass} mt-1 block w-full px-3 py-2 text-sm`;

function Field({ label, wide, children }: { label: string; wide?: boolean; children: ReactNode }) {
  return (
    <label className={`block text-xs text-neutral-400 ${wide ? 'md:col-span-2' : ''}`}>
      {label}
      {children}
    </label>
  );
}

export function TemplateEditor({ template, onChange, onCancel, onSave, onCopyJson }: TemplateEditorProps) {
  const [tagText, setTagText] = useState('');
  // Held as state, so the register table gets it once it is drawn (a ref of this element is set only after the
  // table's own effects have run).
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const change = (fields: Partial<DeviceTemplate>) => onChange({ ...template, ...fields });
  const addTypedTag = () => {
    const next = addTag(template.tags, tagText);
    if (next.tags !== template.tags) change({ tags: next.tags });
    setTagText(next.field);
  };

  // Its own scroller, in which the register table draws only the rows in sight.
  return (
    <div ref={setScroller} className="h-full overflow-y-auto">
      <div className="space-y-4">
        <header className="flex items-center gap-4">
          <BackButton onClick={onCancel}>Annuleer</BackButton>
          <h2 className="text-lg font-semibold text-white">Nieuw template</h2>
          <div className="ml-auto flex gap-2">
            <button
              type="button"
              onClick={onCopyJson}
              className="flex items-center gap-1.5 rounded border border-neutral-600 px-3 py-1.5 text-sm text-neutral-300 hover:bg-neutral-800"
            >
              <Copy size={14} />
              Kopieer JSON
            </button>
            <button
              type="button"
              onClick={onSave}
              className="flex items-center gap-1.5 rounded bg-[#3B82F6] px-3 py-1.5 text-sm text-white hover:bg-blue-600"
            >
              <Save size={14} />
              Opslaan
            </button>
          </div>
        </header>
        <section className="grid grid-cols-1 gap-4 rounded-lg border border-neutral-700 bg-[#171717] p-4 md:grid-cols-2">
          <Field label="Fabrikant">
            <input
              value={template.manufacturer}
              onChange={(event) => change({ manufacturer: event.target.value })}
              className={fieldClass}
            />
          </Field>
          <Field label="Model">
            <input value={template.model} onChange={(event) => change({ model: event.target.value })} className={fieldClass} />
          </Field>
          <Field label="Categorie">
            <select value={template.category} onChange={(event) => change({ category: event.target.value })} className={fieldClass}>
              {editorCategoryChoices.map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.caption}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Beschrijving" wide>
            <input
              value={template.description}
              onChange={(event) => change({ description: event.target.value })}
              className={fieldClass}
            />
          </Field>
          <Field label="Protocol">
            <select value={template.protocol} onChange={(event) => change({ protocol: event.target.value })} className={fieldClass}>
              {protocolChoices.map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.caption}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Default Baud">
            <NumberField
              value={template.default_baud}
              onValueChange={(default_baud) => change({ default_baud })}
              className={fieldClass}
            />
          </Field>
          <Field label="Default Slave ID">
            <NumberField
              value={template.default_slave_id}
              onValueChange={(default_slave_id) => change({ default_slave_id })}
              className={fieldClass}
            />
          </Field>
        </section>
        <section className="rounded-lg border border-neutral-700 bg-[#171717] p-4">
          <h3 className="mb-2 text-sm font-medium text-neutral-300">Tags</h3>
          <div className="flex flex-wrap items-center gap-2">
            {template.tags.map((tag, index) => (
              <span key={index} className="flex items-center gap-1 rounded bg-neutral-800 px-2 py-0.5 text-xs text-neutral-300">
                {tag}
                <button
                  type="button"
                  aria-label={`Verwijder tag ${tag}`}
                  onClick={() => change({ tags: template.tags.filter((_, at) => at !== index) })}
                  className="text-neutral-500 hover:text-[#EF4444]"
                >
                  <X size={12} />
                </button>
              </span>
            ))}
            <input
              aria-label="Nieuwe tag"
              placeholder="Nieuwe tag..."
              value={tagText}
              onChange={(event) => setTagText(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') addTypedTag();
              }}
              className={`${inputFieldClass} w-40 px-2 py-1 text-xs`}
            />
            <button
              type="button"
              onClick={addTypedTag}
              className="rounded border border-neutral-600 px-2 py-0.5 text-xs text-neutral-300 hover:bg-neutral-800"
            >
              +
            </button>
          </div>
        </section>
        <div className="rounded-lg border border-neutral-700 bg-[#171717] p-4">
          <EditorRegisters
            registers={template.registers}
            onChange={(registers) => change({ registers })}
            scroller={scroller}
          />
        </div>
      </div>
    </div>
  );
}
