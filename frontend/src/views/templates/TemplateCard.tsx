import { Download, Trash2 } from 'lucide-react';
import type { TemplateSummary } from '../../types';
import { categoryCaption } from './templateChoices';
import { cardTags } from './templateList';

interface TemplateCardProps {
  template: TemplateSummary;
  onUseInExplorer?: () => void;
  onDetails: () => void;
  onExport: () => void;
  onDelete: () => void;
}

export function TagChip({ children }: { children: string }) {
  return <span className="rounded bg-neutral-800 px-1.5 py-0.5 text-[10px] text-neutral-400">{children}</span>;
}

export function TemplateCard({ template, onUseInExplorer, onDetails, onExport, onDelete }: TemplateCardProps) {
  const tags = cardTags(template.tags);
  const own = template.source === 'user';
  return (
    <article
      aria-label={template.model}
      className="flex h-full flex-col gap-2 overflow-hidden rounded-lg border border-neutral-700 bg-[#1a1a1a] p-4"
    >
      <div className="truncate text-[10px] uppercase tracking-wider text-neutral-500">{template.manufacturer}</div>
      <div className="truncate text-sm font-medium text-white">{template.model}</div>
      <p className="line-clamp-2 min-h-[2lh] text-xs text-neutral-400">{template.description}</p>
      <div className="flex items-center gap-2 text-xs text-neutral-500">
        <span>{`${template.register_count} registers`}</span>
        <span>{categoryCaption(template.category)}</span>
        {own && <span className="text-blue-400">Eigen</span>}
      </div>
      {template.tags.length > 0 && (
        <div className="flex items-center gap-1 overflow-hidden whitespace-nowrap">
          {tags.shown.map((tag, index) => (
            <TagChip key={index}>{tag}</TagChip>
          ))}
          {tags.more > 0 && <span className="text-[10px] text-neutral-500">{`+${tags.more}`}</span>}
        </div>
      )}
      <div className="mt-auto flex items-center gap-3 border-t border-neutral-800 pt-2 text-xs">
        {onUseInExplorer && (
          <button type="button" onClick={onUseInExplorer} className="text-blue-400 hover:text-blue-300">
            Gebruik in Explorer
          </button>
        )}
        <button type="button" onClick={onDetails} className="text-neutral-300 hover:text-white">
          Details
        </button>
        <button
          type="button"
          aria-label="Export JSON"
          title="Export JSON"
          onClick={onExport}
          className="ml-auto rounded p-1 text-neutral-500 hover:bg-neutral-800 hover:text-white"
        >
          <Download size={14} />
        </button>
        {own && (
          <button
            type="button"
            aria-label="Verwijder"
            title="Verwijder"
            onClick={onDelete}
            className="rounded p-1 text-neutral-500 hover:bg-neutral-800 hover:text-[#EF4444]"
          >
            <Trash2 size={14} />
          </button>
        )}
      </div>
    </article>
  );
}
