import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installClickBoundClipboard } from '../../test/clickBoundClipboard';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import type { DeviceTemplate, TemplateRegister, TemplateSummary } from '../../types';
import { TemplatesView } from './TemplatesView';

const register = (fields: Partial<TemplateRegister>): TemplateRegister => ({
  address: 0,
  function_code: 4,
  data_type: 'float32',
  byte_order: 'ABCD',
  label: 'Voltage L1',
  unit: 'V',
  scale: 1,
  description: 'Fase 1 spanning',
  group: 'Spanning',
  ...fields,
});

const sdm630: DeviceTemplate = {
  id: 'eastron-sdm630',
  manufacturer: 'Eastron',
  model: 'SDM630',
  description: 'Driefase energiemeter',
  category: 'energy-meter',
  protocol: 'rtu',
  default_baud: 9600,
  default_parity: 'N',
  default_slave_id: 1,
  registers: [
    register({}),
    register({ address: 6, label: 'Current L1', unit: 'A', group: 'Stroom', description: '' }),
    register({ address: 0x46, function_code: 3, label: 'Frequency', unit: 'Hz', data_type: 'uint16', byte_order: 'AB' }),
  ],
  tags: ['3-fase', 'mid', 'din-rail', 'modbus', 'eastron', 'rs485', 'kwh'],
  source: 'builtin',
  version: '1.0',
};

const summaryOf = (template: DeviceTemplate): TemplateSummary => ({
  id: template.id,
  manufacturer: template.manufacturer,
  model: template.model,
  description: template.description,
  category: template.category,
  register_count: template.registers.length,
  tags: template.tags,
  source: template.source,
});

const own: DeviceTemplate = {
  ...sdm630,
  id: 'user-1',
  manufacturer: 'Acme',
  model: 'Heat 1',
  category: 'warmtekast',
  tags: ['warm'],
  source: 'user',
  registers: [],
};

let templates: DeviceTemplate[];
let ipc: FakeIpc;

beforeEach(() => {
  useFakeTimers();
  sessionStorage.clear();
  templates = [sdm630, own];
  ipc = installFakeIpc({
    list_templates: () => templates.map(summaryOf),
    load_template: (args: { id: string }) => {
      const found = templates.find((template) => template.id === args.id);
      if (!found) throw 'Template not found: Query returned no rows';
      return found;
    },
    export_template: (args: { id: string }) => `{\n  "id": "${args.id}"\n}`,
    save_user_template: (args: { template: DeviceTemplate }) => {
      const id = `new-${templates.length}`;
      templates = [...templates, { ...args.template, id, source: 'user' }];
      return id;
    },
    delete_user_template: (args: { id: string }) => {
      templates = templates.filter((template) => template.id !== args.id);
      return null;
    },
    import_template: () => {
      templates = [...templates, { ...own, id: 'imported', model: 'Geplakt' }];
      return 'imported';
    },
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const callsOf = (command: string) => ipc.calls.filter((call) => call.command === command);
const card = (model: string) => screen.getByRole('article', { name: model });
const cardModels = () => screen.queryAllByRole('article').map((article) => article.getAttribute('aria-label'));

// The clipboard that user-event puts in place reads its contents on a timer.
async function clipboardText(): Promise<string> {
  const reading = navigator.clipboard.readText();
  await act(() => vi.advanceTimersByTimeAsync(50));
  return reading;
}

async function renderTemplates({ canSwitchTabs = true } = {}) {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  const onSwitchTab = vi.fn();
  render(<TemplatesView onSwitchTab={canSwitchTabs ? onSwitchTab : undefined} />);
  await settle();
  return { user, onSwitchTab };
}

async function openDetails(user: ReturnType<typeof userEvent.setup>, model: string) {
  await user.click(within(card(model)).getByRole('button', { name: 'Details' }));
  await settle();
}

describe('TemplatesView list', () => {
  it('shows a card per template with its texts, chips and own controls', async () => {
    await renderTemplates();
    expect(callsOf('list_templates').map((call) => call.args)).toEqual([{}]);
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
    const builtin = card('SDM630');
    expect(within(builtin).getByText('Eastron')).toHaveClass('uppercase');
    expect(within(builtin).getByText('Driefase energiemeter')).toBeInTheDocument();
    expect(within(builtin).getByText('3 registers')).toBeInTheDocument();
    expect(within(builtin).getByText('Energiemeter')).toBeInTheDocument();
    expect(within(builtin).queryByText('Eigen')).not.toBeInTheDocument();
    expect(['3-fase', 'mid', 'din-rail', 'modbus', 'eastron'].every((tag) => within(builtin).queryByText(tag))).toBe(true);
    expect(within(builtin).queryByText('rs485')).not.toBeInTheDocument();
    expect(within(builtin).getByText('+2')).toBeInTheDocument();
    expect(within(builtin).queryByRole('button', { name: 'Verwijder' })).not.toBeInTheDocument();

    const user = card('Heat 1');
    expect(within(user).getByText('Eigen')).toHaveClass('text-blue-400');
    expect(within(user).getByText('warmtekast')).toBeInTheDocument();
    expect(within(user).getByText('0 registers')).toBeInTheDocument();
    expect(within(user).getByRole('button', { name: 'Verwijder' })).toBeInTheDocument();
  });

  it('asks again on every keystroke, category and sort change, with the trimmed search', async () => {
    const { user } = await renderTemplates();
    await user.type(screen.getByPlaceholderText('Zoek op fabrikant, model, of trefwoord...'), ' sd');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Categorie' }), 'Warmtepomp');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Categorie' }), 'Alle');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Sortering' }), 'Fabrikant');
    await settle();
    expect(callsOf('list_templates').map((call) => call.args)).toEqual([
      {},
      {},
      { search: 's' },
      { search: 'sd' },
      { search: 'sd', category: 'heat-pump' },
      { search: 'sd' },
      { search: 'sd' },
    ]);
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
    await user.selectOptions(screen.getByRole('combobox', { name: 'Sortering' }), 'Alfabetisch');
    await settle();
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
  });

  it('says why the list is empty: nothing found for a search (blanks too), or nothing at all', async () => {
    templates = [];
    const { user } = await renderTemplates();
    expect(screen.getByText('Geen templates beschikbaar')).toBeInTheDocument();
    await user.type(screen.getByRole('textbox', { name: 'Zoek' }), '  ');
    await settle();
    expect(callsOf('list_templates').at(-1)?.args).toEqual({});
    expect(screen.getByText('Geen templates gevonden voor deze zoekopdracht')).toBeInTheDocument();
  });

  it('turns a spinner while the list loads and shows only the answer of the latest request', async () => {
    const answers: ((list: TemplateSummary[]) => void)[] = [];
    ipc.handle('list_templates', () => new Promise((resolve) => answers.push(resolve)));
    const { user } = await renderTemplates();
    expect(screen.getByRole('img', { name: 'laden' })).toBeInTheDocument();
    answers[0]([summaryOf(sdm630), summaryOf(own)]);
    await settle();
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);

    await user.type(screen.getByRole('textbox', { name: 'Zoek' }), 'ab');
    // While it loads, the spinner stands in place of the list, which nobody can reach.
    expect(screen.getByRole('img', { name: 'laden' })).toBeInTheDocument();
    expect(cardModels()).toEqual([]);
    answers[2]([summaryOf(own)]);
    await settle();
    expect(cardModels()).toEqual(['Heat 1']);
    // The answer to "a" comes last and is dropped.
    answers[1]([summaryOf(sdm630)]);
    await settle();
    expect(cardModels()).toEqual(['Heat 1']);
  });

  it('deletes a user template at once and lists again; a refusal only writes the console line', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { user } = await renderTemplates();
    await user.click(within(card('Heat 1')).getByRole('button', { name: 'Verwijder' }));
    await settle();
    expect(callsOf('delete_user_template').map((call) => call.args)).toEqual([{ id: 'user-1' }]);
    expect(cardModels()).toEqual(['SDM630']);

    templates = [sdm630, own];
    await user.type(screen.getByRole('textbox', { name: 'Zoek' }), 'e');
    await settle();
    ipc.handle('delete_user_template', () => {
      throw 'DB error: locked';
    });
    const listed = callsOf('list_templates').length;
    await user.click(within(card('Heat 1')).getByRole('button', { name: 'Verwijder' }));
    await settle();
    expect(errors).toHaveBeenCalledWith('Delete failed:', 'DB error: locked');
    expect(callsOf('list_templates')).toHaveLength(listed);
  });

  it('copies the exported text of a card to the clipboard', async () => {
    const { user } = await renderTemplates();
    await user.click(within(card('SDM630')).getByRole('button', { name: 'Export JSON' }));
    await settle();
    expect(callsOf('export_template').map((call) => call.args)).toEqual([{ id: 'eastron-sdm630' }]);
    expect(await clipboardText()).toBe('{\n  "id": "eastron-sdm630"\n}');
  });

  it('begins the clipboard write within the click, from a card and from the details, and keeps the clipboard when the export fails', async () => {
    const { user } = await renderTemplates();
    const clipboard = installClickBoundClipboard('vorige tekst');
    const answers: ((text: string) => void)[] = [];
    ipc.handle('export_template', () => new Promise<string>((resolve) => answers.push(resolve)));

    await user.click(within(card('SDM630')).getByRole('button', { name: 'Export JSON' }));
    expect(clipboard.text()).toBe('vorige tekst');
    answers[0]('{\n  "id": "eastron-sdm630"\n}');
    await settle();
    expect(clipboard.text()).toBe('{\n  "id": "eastron-sdm630"\n}');

    await openDetails(user, 'Heat 1');
    await user.click(screen.getByRole('button', { name: 'Export JSON' }));
    answers[1]('{\n  "id": "user-1"\n}');
    await settle();
    expect(clipboard.text()).toBe('{\n  "id": "user-1"\n}');

    ipc.handle('export_template', () => {
      throw 'Template not found: Query returned no rows';
    });
    await user.click(screen.getByRole('button', { name: 'Export JSON' }));
    await settle();
    expect(clipboard.text()).toBe('{\n  "id": "user-1"\n}');
    expect(clipboard.refused()).toBe(0);
  });
});

describe('TemplatesView import', () => {
  it('imports the trimmed text, then closes the panel and lists again; a refusal keeps the panel', async () => {
    const { user } = await renderTemplates();
    await user.click(screen.getByRole('button', { name: 'Importeer' }));
    const field = screen.getByRole('textbox', { name: 'Plak template JSON:' });
    const panelImport = () => within(field.closest('section')!).getByRole('button', { name: 'Importeer' });
    await user.type(field, '   ');
    await user.click(panelImport());
    expect(callsOf('import_template')).toHaveLength(0);

    ipc.handle('import_template', () => {
      throw 'Invalid JSON: EOF while parsing a value at line 1 column 1';
    });
    await user.type(field, '{{');
    await user.click(panelImport());
    await settle();
    expect(callsOf('import_template').map((call) => call.args)).toEqual([{ json: '{' }]);
    expect(field).toHaveValue('   {');

    ipc.handle('import_template', () => {
      templates = [...templates, { ...own, id: 'imported', model: 'Geplakt' }];
      return 'imported';
    });
    await user.click(panelImport());
    await settle();
    expect(screen.queryByRole('textbox', { name: 'Plak template JSON:' })).not.toBeInTheDocument();
    expect(within(card('Geplakt')).getByText('Eigen')).toBeInTheDocument();
    expect(within(card('Geplakt')).getByRole('button', { name: 'Verwijder' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Importeer' }));
    expect(screen.getByRole('textbox', { name: 'Plak template JSON:' })).toHaveValue('');
    await user.type(screen.getByRole('textbox', { name: 'Plak template JSON:' }), 'x');
    await user.click(screen.getByRole('button', { name: 'Annuleren' }));
    await user.click(screen.getByRole('button', { name: 'Importeer' }));
    expect(screen.getByRole('textbox', { name: 'Plak template JSON:' })).toHaveValue('');
  });
});

describe('TemplatesView details', () => {
  it('shows the summary, every tag and the groups, all open, each a table of its registers', async () => {
    const { user } = await renderTemplates();
    await openDetails(user, 'SDM630');
    expect(callsOf('load_template').map((call) => call.args)).toEqual([{ id: 'eastron-sdm630' }]);
    expect(screen.getByRole('heading', { name: 'SDM630' })).toBeInTheDocument();
    expect(screen.getByText('Driefase energiemeter')).toBeInTheDocument();
    expect(screen.getByText('FC04, FC03 | 3 registers | RTU')).toBeInTheDocument();
    expect(screen.getByText('Baud: 9600 | Parity: N | Slave: 1')).toBeInTheDocument();
    expect(screen.getByText('Byte order: ABCD')).toBeInTheDocument();
    expect(sdm630.tags.every((tag) => screen.queryByText(tag))).toBe(true);

    const groups = screen.getAllByRole('button', { expanded: true });
    expect(groups.map((button) => button.textContent)).toEqual(['Spanning (2)', 'Stroom (1)']);
    const table = (group: string) =>
      screen.getByRole('button', { name: group }).closest('section')!.querySelector('[role=table]');
    const rows = [...table('Spanning (2)')!.querySelectorAll('[role=row]')].map((row) =>
      [...row.children].map((cell) => cell.textContent),
    );
    expect(rows).toEqual([
      ['Adres', 'FC', 'Label', 'Eenheid', 'Type', 'Bytes', 'Beschrijving'],
      ['0x0000', 'FC04', 'Voltage L1', 'V', 'float32', 'ABCD', 'Fase 1 spanning'],
      ['0x0046', 'FC03', 'Frequency', 'Hz', 'uint16', 'AB', 'Fase 1 spanning'],
    ]);

    await user.click(screen.getByRole('button', { name: 'Spanning (2)' }));
    expect(table('Spanning (2)')).toBeNull();
    expect(screen.getByRole('button', { name: 'Spanning (2)' })).toHaveAttribute('aria-expanded', 'false');
    await user.click(screen.getByRole('button', { name: 'Spanning (2)' }));
    expect(table('Spanning (2)')).not.toBeNull();

    await user.click(screen.getByRole('button', { name: 'Export JSON' }));
    await settle();
    expect(await clipboardText()).toBe('{\n  "id": "eastron-sdm630"\n}');
    await user.click(screen.getByRole('button', { name: 'Terug' }));
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
  });

  it('draws only the groups and rows in sight of a template of 10,000 registers, and the last ones at its end', async () => {
    const registers = Array.from({ length: 10000 }, (_, index) =>
      register({ address: 2 * index, label: `Waarde ${index}`, group: `Groep ${Math.floor(index / 10)}` }),
    );
    templates = [{ ...sdm630, id: 'big', model: 'Groot', registers }];
    const { user } = await renderTemplates();
    await openDetails(user, 'Groot');
    expect(screen.getByText('FC04 | 10000 registers | RTU')).toBeInTheDocument();
    const drawn = () => screen.getAllByRole('cell').filter((cell) => cell.textContent?.startsWith('Waarde '));
    expect(drawn().length).toBeGreaterThan(10);
    expect(drawn().length).toBeLessThan(200);
    expect(drawn()[0]).toHaveTextContent('Waarde 0');

    // jsdom lays nothing out: the list is scrolled to its end by hand.
    const groupBoxes = screen.getByRole('button', { name: 'Groep 0 (10)' }).closest('section')!.parentElement!;
    const list = groupBoxes.parentElement!;
    Object.defineProperty(list, 'scrollTop', { value: parseFloat(groupBoxes.style.height), configurable: true });
    act(() => list.dispatchEvent(new Event('scroll')));
    expect(screen.getByRole('button', { name: 'Groep 999 (10)' })).toHaveAttribute('aria-expanded', 'true');
    expect(drawn().at(-1)).toHaveTextContent('Waarde 9999');
    expect(drawn().length).toBeLessThan(200);
    await user.click(screen.getByRole('button', { name: 'Groep 999 (10)' }));
    expect(screen.getByRole('button', { name: 'Groep 999 (10)' })).toHaveAttribute('aria-expanded', 'false');
  });

  it('shows a template without registers with an empty code list and no groups', async () => {
    const { user } = await renderTemplates();
    await openDetails(user, 'Heat 1');
    expect(screen.getByText('| 0 registers | RTU', { normalizer: (text) => text.trim() })).toBeInTheDocument();
    expect(screen.getByText('Byte order: ABCD')).toBeInTheDocument();
    expect(screen.queryByRole('button', { expanded: true })).not.toBeInTheDocument();
  });

  it('stays on the list when a template cannot be loaded', async () => {
    ipc.handle('load_template', () => {
      throw 'Template not found: Query returned no rows';
    });
    const { user, onSwitchTab } = await renderTemplates();
    await openDetails(user, 'SDM630');
    await user.click(within(card('SDM630')).getByRole('button', { name: 'Gebruik in Explorer' }));
    await settle();
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
    expect(onSwitchTab).not.toHaveBeenCalled();
    expect(sessionStorage.getItem('template_for_explorer')).toBeNull();
  });
});

describe('TemplatesView hand-over', () => {
  it('writes the loaded template as compact JSON and asks for the explorer, from a card and from the details', async () => {
    const { user, onSwitchTab } = await renderTemplates();
    await user.click(within(card('SDM630')).getByRole('button', { name: 'Gebruik in Explorer' }));
    await settle();
    expect(sessionStorage.getItem('template_for_explorer')).toBe(JSON.stringify(sdm630));
    expect(onSwitchTab).toHaveBeenCalledWith('explorer');

    sessionStorage.clear();
    await openDetails(user, 'Heat 1');
    await user.click(screen.getByRole('button', { name: 'Gebruik in Explorer' }));
    expect(JSON.parse(sessionStorage.getItem('template_for_explorer')!)).toEqual(own);
    expect(onSwitchTab).toHaveBeenCalledTimes(2);
  });

  it('offers no hand-over without a way to switch tabs', async () => {
    const { user } = await renderTemplates({ canSwitchTabs: false });
    expect(within(card('SDM630')).queryByRole('button', { name: 'Gebruik in Explorer' })).not.toBeInTheDocument();
    await openDetails(user, 'SDM630');
    expect(screen.queryByRole('button', { name: 'Gebruik in Explorer' })).not.toBeInTheDocument();
  });
});

describe('TemplatesView editor', () => {
  it('copies a template into the editor and saves it as a new user template', async () => {
    const { user } = await renderTemplates();
    await openDetails(user, 'SDM630');
    await user.click(screen.getByRole('button', { name: 'Kopieer en bewerk' }));
    expect(screen.getByRole('heading', { name: 'Nieuw template' })).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Model' })).toHaveValue('SDM630 (kopie)');
    expect(screen.getByRole('heading', { name: 'Registers (3)' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Opslaan' }));
    await settle();
    const saved = callsOf('save_user_template')[0].args.template as DeviceTemplate;
    expect(saved).toEqual({ ...sdm630, id: '', source: 'user', model: 'SDM630 (kopie)' });
    expect(Object.keys(saved)).toEqual(Object.keys(sdm630));
    expect(cardModels()).toEqual(['Heat 1', 'SDM630', 'SDM630 (kopie)']);
  });

  it('starts a new template from its defaults, edits tags and registers, and copies its JSON in key order', async () => {
    const { user } = await renderTemplates();
    await user.click(screen.getByRole('button', { name: 'Nieuw template' }));
    expect(screen.getByRole('combobox', { name: 'Categorie' })).toHaveValue('energy-meter');
    expect(screen.getByRole('combobox', { name: 'Protocol' })).toHaveValue('rtu');
    expect(screen.getByRole('spinbutton', { name: 'Default Baud' })).toHaveValue(9600);
    expect(screen.getByRole('spinbutton', { name: 'Default Slave ID' })).toHaveValue(1);
    expect(screen.getByRole('heading', { name: 'Registers (1)' })).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Groep' })).toHaveValue('Algemeen');

    await user.type(screen.getByRole('textbox', { name: 'Fabrikant' }), 'Acme');
    await user.type(screen.getByRole('textbox', { name: 'Model' }), 'M1');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Protocol' }), 'TCP');
    await user.clear(screen.getByRole('spinbutton', { name: 'Default Baud' }));
    const tagField = screen.getByRole('textbox', { name: 'Nieuwe tag' });
    await user.type(tagField, ' meter {Enter}');
    await user.type(tagField, 'din');
    await user.click(screen.getByRole('button', { name: '+' }));
    await user.type(tagField, 'meter{Enter}');
    expect(tagField).toHaveValue('');
    await user.type(tagField, '   {Enter}');
    expect(tagField).toHaveValue('   ');
    await user.click(screen.getByRole('button', { name: 'Verwijder tag din' }));

    await user.click(screen.getByRole('button', { name: 'Register toevoegen' }));
    const rows = () => screen.getAllByRole('textbox', { name: 'Label' });
    await user.type(rows()[0], 'Voltage');
    await user.type(rows()[1], 'Power');
    await user.clear(screen.getAllByRole('spinbutton', { name: 'Adres' })[1]);
    await user.type(screen.getAllByRole('spinbutton', { name: 'Adres' })[1], '12');
    await user.selectOptions(screen.getAllByRole('combobox', { name: 'FC' })[1], 'FC03');
    await user.selectOptions(screen.getAllByRole('combobox', { name: 'Bytes' })[1], 'CDAB');
    await user.clear(screen.getAllByRole('spinbutton', { name: 'Schaal' })[1]);
    await user.type(screen.getAllByRole('spinbutton', { name: 'Schaal' })[1], '0.1');
    await user.click(screen.getAllByRole('button', { name: 'Verwijder register' })[0]);
    expect(screen.getByRole('heading', { name: 'Registers (1)' })).toBeInTheDocument();
    expect(screen.getByRole('spinbutton', { name: 'Adres' })).toHaveValue(12);

    await user.click(screen.getByRole('button', { name: 'Kopieer JSON' }));
    await settle();
    const expected = {
      id: '',
      manufacturer: 'Acme',
      model: 'M1',
      description: '',
      category: 'energy-meter',
      protocol: 'tcp',
      default_baud: 0,
      default_parity: 'N',
      default_slave_id: 1,
      registers: [
        {
          address: 12,
          function_code: 3,
          data_type: 'float32',
          byte_order: 'CDAB',
          label: 'Power',
          unit: '',
          scale: 0.1,
          description: '',
          group: 'Algemeen',
        },
      ],
      tags: ['meter'],
      source: 'user',
      version: '1.0',
    };
    expect(await clipboardText()).toBe(JSON.stringify(expected, null, 2));

    await user.click(screen.getByRole('button', { name: 'Annuleer' }));
    expect(callsOf('save_user_template')).toHaveLength(0);
    expect(cardModels()).toEqual(['Heat 1', 'SDM630']);
  });

  it('keeps each register select at least as wide as its longest choice', async () => {
    const { user } = await renderTemplates();
    await user.click(screen.getByRole('button', { name: 'Nieuw template' }));
    // jsdom lays nothing out: the width that the longest choice needs is asked for by the select's class.
    for (const label of ['FC', 'Type', 'Bytes']) {
      expect(screen.getByRole('combobox', { name: label })).toHaveClass('min-w-max');
    }
  });

  it('keeps the editor open when a save fails, and each click sends one save', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    ipc.handle('save_user_template', () => {
      throw "invalid args `template` for command `save_user_template`: invalid value: integer `-1`, expected u16";
    });
    const { user } = await renderTemplates();
    await user.click(screen.getByRole('button', { name: 'Nieuw template' }));
    await user.clear(screen.getByRole('spinbutton', { name: 'Adres' }));
    await user.type(screen.getByRole('spinbutton', { name: 'Adres' }), '-1');
    await user.click(screen.getByRole('button', { name: 'Opslaan' }));
    await user.click(screen.getByRole('button', { name: 'Opslaan' }));
    await settle();
    expect(callsOf('save_user_template')).toHaveLength(2);
    expect((callsOf('save_user_template')[0].args.template as DeviceTemplate).registers[0].address).toBe(-1);
    expect(errors).toHaveBeenCalledWith('Save failed:', expect.stringContaining('expected u16'));
    expect(screen.getByRole('heading', { name: 'Nieuw template' })).toBeInTheDocument();
  });
});
