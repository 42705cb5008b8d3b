import { Copy, Download, ExternalLink } from 'lucide-react';
import { useMemo } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { BackButton } from '../../common/FormButtons';
import type { DeviceTemplate } from '../../types';
import { RegisterList } from './RegisterList';
import { TagChip } from './TemplateCard';
import { byteOrderText, defaultsText, registerGroups, summaryText } from './templateDetails';

interface TemplateDetailsProps {
  template: DeviceTemplate;
  expandedGroups: ReadonlySet<string>;
  onToggleGroup: (group: string) => void;
  onBack: () => void;
  onUseInExplorer?: () => void;
  onCopyAndEdit: () => void;
  onExport: () => void;
}

const plainButton =
  'flex items-center gap-1.5 rounded border border-neutral-600 px-3 py-1.5 text-sm text-neutral-300 hover:bg-neutral-800';

export function TemplateDetails({
  template,
  expandedGroups,
  onToggleGroup,
  onBack,
  onUseInExplorer,
  onCopyAndEdit,
  onExport,
}: TemplateDetailsProps) {
  const groups = useMemo(() => registerGroups(template.registers), [template.registers]);
  // One scroller for the whole screen, so that the summary scrolls away and a small window shows the registers.
  return (
    <RegisterList groups={groups} expandedGroups={expandedGroups} onToggleGroup={onToggleGroup}>
      <header className="flex items-center gap-4">
        <BackButton onClick={onBack}>Terug</BackButton>
        <div className="min-w-0">
          <div className="text-xs text-neutral-500">{template.manufacturer}</div>
          <h2 className="text-lg font-semibold text-white">{template.model}</h2>
        </div>
        <div className="ml-auto flex gap-2">
          {onUseInExplorer && (
            <button
              type="button"
              onClick={onUseInExplorer}
              className="flex items-center gap-1.5 rounded bg-[#3B82F6] px-3 py-1.5 text-sm text-white hover:bg-blue-600"
            >
              <ExternalLink size={14} />
              Gebruik in Explorer
            </button>
          )}
          <button type="button" onClick={onCopyAndEdit} className={plainButton}>
            <Copy size={14} />
            Kopieer en bewerk
          </button>
          <button type="button" onClick={onExport} className={plainButton}>
            <Download size={14} />
            Export JSON
          </button>
        </div>
      </header>
      <section className="space-y-2 rounded-lg border border-neutral-700 bg-[#171717] p-4 text-sm">
        <p className="text-neutral-300">{template.description}</p>
        <div className="flex flex-wrap items-center gap-x-6 gap-y-1 font-mono text-xs text-neutral-400">
          <span>{summaryText(template)}</span>
          <span>{defaultsText(template)}</span>
          <span className="flex items-center">
            <HelpTip topic="byte-order-template" />
            <span className="ml-1">{byteOrderText(template)}</span>
          </span>
        </div>
        {template.tags.length > 0 && (
          <div className="flex flex-wrap gap-1">
            {template.tags.map((tag, index) => (
              <TagChip key={index}>{tag}</TagChip>
            ))}
          </div>
        )}
      </section>
    </RegisterList>
  );
}
