import { describe, expect, it } from 'vitest';
import type { DeviceTemplate, TemplateRegister, TemplateSummary } from '../../types';
import { categoryCaption, newTemplate } from './templateChoices';
import { addressText, byteOrderText, defaultsText, detailLayout, registerGroups, summaryText } from './templateDetails';
import { addTag, copyForEditing, editorJson } from './templateEditing';
import { cardTags, emptyListText, listArguments, sortTemplates } from './templateList';

const summary = (id: string, manufacturer: string, model: string): TemplateSummary => ({
  id,
  manufacturer,
  model,
  description: '',
  category: 'energy-meter',
  register_count: 0,
  tags: [],
  source: 'builtin',
});

const register = (fields: Partial<TemplateRegister>): TemplateRegister => ({
  address: 0,
  function_code: 4,
  data_type: 'float32',
  byte_order: 'ABCD',
  label: '',
  unit: '',
  scale: 1,
  description: '',
  group: 'Algemeen',
  ...fields,
});

describe('listArguments', () => {
  it.each([
    ['', 'all', {}],
    ['   ', 'all', {}],
    [' sdm ', 'all', { search: 'sdm' }],
    ['', 'heat-pump', { category: 'heat-pump' }],
    ['abb', 'energy-meter', { search: 'abb', category: 'energy-meter' }],
  ])('search %j in %s asks %j', (search, category, args) => {
    expect(listArguments(search, category)).toEqual(args);
  });

  it('tells an empty search from one that found nothing, blanks included', () => {
    expect(emptyListText('')).toBe('Geen templates beschikbaar');
    expect(emptyListText('  ')).toBe('Geen templates gevonden voor deze zoekopdracht');
  });
});

describe('sortTemplates', () => {
  // The backend's order: manufacturer, then model.
  const list = [
    summary('1', 'ABB', 'B23'),
    summary('2', 'Eastron', 'SDM630'),
    summary('3', 'Zeta', 'B23'),
    summary('4', 'eastron', 'A1'),
  ];

  it('sorts by model alone, ties keeping the backend order', () => {
    expect(sortTemplates(list, 'alpha').map((entry) => entry.id)).toEqual(['4', '1', '3', '2']);
  });

  it('sorts by manufacturer then model, ignoring letter case as the locale does', () => {
    expect(sortTemplates(list, 'manufacturer').map((entry) => entry.id)).toEqual(['1', '4', '2', '3']);
    expect(list.map((entry) => entry.id)).toEqual(['1', '2', '3', '4']);
  });
});

describe('cards', () => {
  it.each([
    [[], [], 0],
    [['a', 'b', 'c', 'd', 'e'], ['a', 'b', 'c', 'd', 'e'], 0],
    [['a', 'b', 'c', 'd', 'e', 'f', 'g'], ['a', 'b', 'c', 'd', 'e'], 2],
  ])('tags %j show %j and %d more', (tags, shown, more) => {
    expect(cardTags(tags)).toEqual({ shown, more });
  });

  it('captions the known categories and shows any other as it is', () => {
    expect(['energy-meter', 'heat-pump', 'charger', 'vfd', 'hvac', 'other', 'solar'].map(categoryCaption)).toEqual([
      'Energiemeter',
      'Warmtepomp',
      'Laadpaal',
      'VFD',
      'HVAC',
      'Overig',
      'solar',
    ]);
  });
});

describe('details texts', () => {
  const template = (registers: TemplateRegister[]): DeviceTemplate => ({
    ...newTemplate(),
    protocol: 'rtu',
    default_baud: 9600,
    default_parity: 'N',
    default_slave_id: 1,
    registers,
  });

  it('sums up the function codes in order of first use, the count and the protocol', () => {
    const registers = [
      register({ function_code: 4 }),
      register({ function_code: 3 }),
      register({ function_code: 4, byte_order: 'CDAB' }),
    ];
    expect(summaryText(template(registers))).toBe('FC04, FC03 | 3 registers | RTU');
    expect(summaryText({ ...template([]), protocol: 'tcp' })).toBe(' | 0 registers | TCP');
    expect(defaultsText(template([]))).toBe('Baud: 9600 | Parity: N | Slave: 1');
  });

  it.each([
    [[register({ byte_order: 'CDAB' }), register({ byte_order: 'ABCD' })], 'Byte order: CDAB'],
    [[register({ byte_order: '' })], 'Byte order: ABCD'],
    [[], 'Byte order: ABCD'],
  ])('byte order of %j', (registers, text) => {
    expect(byteOrderText(template(registers))).toBe(text);
  });

  it('groups the registers by name in order of first appearance, an empty name being a group too', () => {
    const registers = [
      register({ label: 'V1', group: 'Spanning' }),
      register({ label: 'x', group: '' }),
      register({ label: 'I1', group: 'Stroom' }),
      register({ label: 'V2', group: 'Spanning' }),
      register({ label: 'y', group: '' }),
    ];
    expect(registerGroups(registers).map((group) => [group.name, group.registers.map((entry) => entry.label)])).toEqual([
      ['Spanning', ['V1', 'V2']],
      ['', ['x', 'y']],
      ['Stroom', ['I1']],
    ]);
    expect(registerGroups([])).toEqual([]);
  });

  it('lays out the groups apart by a gap, an open one with its column names and a line per register', () => {
    const groups = registerGroups([
      register({ label: 'V1', group: 'Spanning' }),
      register({ label: 'I1', group: 'Stroom' }),
      register({ label: 'V2', group: 'Spanning' }),
    ]);
    const { lines, boxes } = detailLayout(groups, new Set(['Spanning']));
    expect(lines.map((line) => [line.group, line.row, line.size])).toEqual([
      [0, -1, 36 + 28],
      [0, 0, 25],
      [0, 1, 25],
      [1, -1, 16 + 36],
    ]);
    expect(boxes).toEqual([
      { top: 0, height: 36 + 28 + 2 * 25, open: true },
      { top: 114 + 16, height: 36, open: false },
    ]);
    expect(new Set(lines.map((line) => line.key)).size).toBe(lines.length);
  });

  it('writes addresses as four upper-case hexadecimal digits', () => {
    expect([0, 0x46, 0xabc, 0xffff].map(addressText)).toEqual(['0x0000', '0x0046', '0x0ABC', '0xFFFF']);
  });
});

describe('editor rules', () => {
  it.each([
    [['a'], ' b ', ['a', 'b'], ''],
    [['a'], 'a', ['a'], ''],
    [['a'], 'A', ['a', 'A'], ''],
    [['a'], '   ', ['a'], '   '],
    [['a'], '', ['a'], ''],
  ])('tags %j and typed %j give %j and the field %j', (tags, text, after, field) => {
    expect(addTag(tags, text)).toEqual({ tags: after, field });
  });

  it('starts a new template and a new register from their defaults, keys in that order', () => {
    expect(editorJson(newTemplate())).toBe(`{
  "id": "",
  "manufacturer": "",
  "model": "",
  "description": "",
  "category": "energy-meter",
  "protocol": "rtu",
  "default_baud": 9600,
  "default_parity": "N",
  "default_slave_id": 1,
  "registers": [
    {
      "address": 0,
      "function_code": 4,
      "data_type": "float32",
      "byte_order": "ABCD",
      "label": "",
      "unit": "",
      "scale": 1,
      "description": "",
      "group": "Algemeen"
    }
  ],
  "tags": [],
  "source": "user",
  "version": "1.0"
}`);
  });

  it('copies a template with an empty id, source "user" and " (kopie)" after the model, keeping the key order', () => {
    const loaded = JSON.parse(
      '{"version":"2.0","id":"eastron-sdm630","model":"SDM630","source":"builtin","tags":["x"],"registers":[]}',
    ) as DeviceTemplate;
    const copy = copyForEditing(loaded);
    expect(Object.keys(copy)).toEqual(['version', 'id', 'model', 'source', 'tags', 'registers']);
    expect(copy).toEqual({ version: '2.0', id: '', model: 'SDM630 (kopie)', source: 'user', tags: ['x'], registers: [] });
    expect(loaded.model).toBe('SDM630');
  });
});
