import { Filter, Plus, Search, Upload } from 'lucide-react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { Spinner } from '../../common/Spinner';
import type { TemplateSummary } from '../../types';
import { ImportPanel } from './ImportPanel';
import { TemplateCard } from './TemplateCard';
import { TemplateGrid } from './TemplateGrid';
import { categoryChoices, sortChoices, type SortChoice } from './templateChoices';
import { emptyListText } from './templateList';

interface TemplateListScreenProps {
  list: TemplateSummary[];
  loading: boolean;
  search: string;
  onSearchChange: (search: string) => void;
  category: string;
  onCategoryChange: (category: string) => void;
  sort: SortChoice;
  onSortChange: (sort: SortChoice) => void;
  importOpen: boolean;
  importText: string;
  onImportOpen: () => void;
  onImportTextChange: (text: string) => void;
  onImport: () => void;
  onImportCancel: () => void;
  onNew: () => void;
  onUseInExplorer?: (template: TemplateSummary) => void;
  onDetails: (template: TemplateSummary) => void;
  onExport: (template: TemplateSummary) => void;
  onDelete: (template: TemplateSummary) => void;
}

const selectClass = `${inputFieldClass} px-2 py-2 text-sm`;

export function TemplateListScreen(props: TemplateListScreenProps) {
  const { list, loading, search } = props;
  const useInExplorer = props.onUseInExplorer;
  return (
    <div className="flex h-full flex-col gap-4">
      <div className="flex shrink-0 flex-wrap items-center gap-3">
        <div className="relative min-w-[200px] flex-1">
          <Search size={14} className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-neutral-500" />
          <input
            type="text"
            aria-label="Zoek"
            placeholder="Zoek op fabrikant, model, of trefwoord..."
            value={search}
            onChange={(event) => props.onSearchChange(event.target.value)}
            className={`${inputFieldClass} w-full py-2 pl-9 pr-3 text-sm`}
          />
        </div>
        <div className="flex items-center gap-2">
          <Filter size={14} className="text-neutral-500" />
          <select
            aria-label="Categorie"
            value={props.category}
            onChange={(event) => props.onCategoryChange(event.target.value)}
            className={selectClass}
          >
            {categoryChoices.map((choice) => (
              <option key={choice.value} value={choice.value}>
                {choice.caption}
              </option>
            ))}
          </select>
        </div>
        <select
          aria-label="Sortering"
          value={props.sort}
          onChange={(event) => props.onSortChange(event.target.value as SortChoice)}
          className={selectClass}
        >
          {sortChoices.map((choice) => (
            <option key={choice.value} value={choice.value}>
              {choice.caption}
            </option>
          ))}
        </select>
        <HelpTip topic="templates" />
        <div className="ml-auto flex gap-2">
          <button
            type="button"
            onClick={props.onImportOpen}
            className="flex items-center gap-1.5 rounded border border-neutral-600 px-3 py-2 text-sm text-neutral-300 hover:bg-neutral-800"
          >
            <Upload size={14} />
            Importeer
          </button>
          <button
            type="button"
            onClick={props.onNew}
            className="flex items-center gap-1.5 rounded bg-[#3B82F6] px-3 py-2 text-sm text-white hover:bg-blue-600"
          >
            <Plus size={14} />
            Nieuw template
          </button>
        </div>
      </div>
      {props.importOpen && (
        <ImportPanel
          text={props.importText}
          onTextChange={props.onImportTextChange}
          onImport={props.onImport}
          onCancel={props.onImportCancel}
        />
      )}
      {/* While a list loads, the one shown before stays laid out under the spinner, unseen, so that an answer
          with the same templates shows again without building its cards anew. */}
      <div className="relative flex min-h-0 flex-1 flex-col">
        {list.length > 0 ? (
          <TemplateGrid
            list={list}
            hidden={loading}
            card={(template) => (
              <TemplateCard
                key={template.id}
                template={template}
                onUseInExplorer={useInExplorer && (() => useInExplorer(template))}
                onDetails={() => props.onDetails(template)}
                onExport={() => props.onExport(template)}
                onDelete={() => props.onDelete(template)}
              />
            )}
          />
        ) : (
          !loading && <p className="py-12 text-center text-sm text-neutral-500">{emptyListText(search)}</p>
        )}
        {loading && (
          <div className="absolute inset-x-0 top-0 flex justify-center py-12">
            <Spinner size={24} className="text-neutral-500" role="img" aria-label="laden" />
          </div>
        )}
      </div>
    </div>
  );
}
