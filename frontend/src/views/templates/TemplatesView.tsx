import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { callCommand } from '../../bridge';
import { copyWhenReady } from '../../common/clipboardCopy';
import type { DeviceTemplate, TemplateSummary } from '../../types';
import { TemplateDetails } from './TemplateDetails';
import { TemplateEditor } from './TemplateEditor';
import { TemplateListScreen } from './TemplateListScreen';
import { newTemplate, type SortChoice } from './templateChoices';
import { copyForEditing, editorJson } from './templateEditing';
import { listArguments, sortTemplates } from './templateList';

interface TemplatesViewProps {
  onSwitchTab?: (tab: string) => void;
}

const explorerHandOverKey = 'template_for_explorer';

function copyToClipboard(text: string): void {
  navigator.clipboard.writeText(text).catch(() => {});
}

export function TemplatesView({ onSwitchTab }: TemplatesViewProps) {
  const [list, setList] = useState<TemplateSummary[]>([]);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('all');
  const [sort, setSort] = useState<SortChoice>('alpha');
  const [loading, setLoading] = useState(false);
  const [selected, setSelected] = useState<DeviceTemplate | null>(null);
  const [expandedGroups, setExpandedGroups] = useState<ReadonlySet<string>>(new Set());
  const [edited, setEdited] = useState<DeviceTemplate | null>(null);
  const [importOpen, setImportOpen] = useState(false);
  const [importText, setImportText] = useState('');
  // Only the answer of the latest list request is shown; an older one that arrives later is dropped.
  const latestList = useRef(0);

  const loadList = useCallback(async () => {
    const request = ++latestList.current;
    setLoading(true);
    try {
      const answer = await callCommand<TemplateSummary[]>('list_templates', listArguments(search, category));
      if (request !== latestList.current) return;
      setList(sortTemplates(answer, sort));
    } catch {
      if (request !== latestList.current) return;
    }
    setLoading(false);
  }, [search, category, sort]);

  useEffect(() => {
    void loadList();
  }, [loadList]);

  const load = async (id: string): Promise<DeviceTemplate | null> => {
    try {
      return await callCommand<DeviceTemplate>('load_template', { id });
    } catch {
      return null;
    }
  };

  const handOver = (template: DeviceTemplate) => {
    try {
      sessionStorage.setItem(explorerHandOverKey, JSON.stringify(template));
    } catch {
      // The Explorer opens all the same, without a template to take over.
    }
    onSwitchTab?.('explorer');
  };

  const openInExplorer = async (summary: TemplateSummary) => {
    const template = await load(summary.id);
    if (template) handOver(template);
  };

  const openDetails = async (summary: TemplateSummary) => {
    const template = await load(summary.id);
    if (!template) return;
    setSelected(template);
    setExpandedGroups(new Set(template.registers.map((register) => register.group)));
  };

  // Begun within the click: the web view refuses a clipboard write that starts after the awaited answer.
  const exportTemplate = (id: string) => {
    copyWhenReady(callCommand<string>('export_template', { id })).catch(() => {
      // Nothing is copied; the clipboard keeps what it held.
    });
  };

  const deleteTemplate = async (summary: TemplateSummary) => {
    try {
      await callCommand('delete_user_template', { id: summary.id });
    } catch (error) {
      console.error('Delete failed:', error);
      return;
    }
    await loadList();
  };

  const closeImport = () => {
    setImportOpen(false);
    setImportText('');
  };

  const importTemplate = async () => {
    const json = importText.trim();
    if (json === '') return;
    try {
      await callCommand('import_template', { json });
    } catch {
      return;
    }
    closeImport();
    await loadList();
  };

  const save = async (template: DeviceTemplate) => {
    try {
      await callCommand('save_user_template', { template });
    } catch (error) {
      console.error('Save failed:', error);
      return;
    }
    setEdited(null);
    await loadList();
  };

  const toggleGroup = (group: string) =>
    setExpandedGroups((open) => {
      const next = new Set(open);
      if (!next.delete(group)) next.add(group);
      return next;
    });

  // One of three screens; form controls that the web view draws itself (selects, number fields) in their dark
  // form.
  let screen: ReactNode;
  if (edited) {
    screen = (
      <TemplateEditor
        template={edited}
        onChange={setEdited}
        onCancel={() => setEdited(null)}
        onSave={() => void save(edited)}
        onCopyJson={() => copyToClipboard(editorJson(edited))}
      />
    );
  } else if (selected) {
    screen = (
      <TemplateDetails
        template={selected}
        expandedGroups={expandedGroups}
        onToggleGroup={toggleGroup}
        onBack={() => setSelected(null)}
        onUseInExplorer={onSwitchTab && (() => handOver(selected))}
        onCopyAndEdit={() => {
          setEdited(copyForEditing(selected));
          setSelected(null);
        }}
        onExport={() => exportTemplate(selected.id)}
      />
    );
  } else {
    screen = (
      <TemplateListScreen
        list={list}
        loading={loading}
        search={search}
        onSearchChange={setSearch}
        category={category}
        onCategoryChange={setCategory}
        sort={sort}
        onSortChange={setSort}
        importOpen={importOpen}
        importText={importText}
        onImportOpen={() => setImportOpen(true)}
        onImportTextChange={setImportText}
        onImport={() => void importTemplate()}
        onImportCancel={closeImport}
        onNew={() => setEdited(newTemplate())}
        onUseInExplorer={onSwitchTab && ((summary) => void openInExplorer(summary))}
        onDetails={(summary) => void openDetails(summary)}
        onExport={(summary) => exportTemplate(summary.id)}
        onDelete={(summary) => void deleteTemplate(summary)}
      />
    );
  }

  return <div className="h-full">{screen}</div>;
}
