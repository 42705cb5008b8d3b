import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import { numberedRegister } from '../../test/records';
import type { DeviceTemplate, TemplateSummary } from '../../types';
import { TemplatesView } from './TemplatesView';

const count = 2000;

const registerAt = (index: number) =>
  numberedRegister(index, `Groep ${Math.floor(index / 10)}`, `Meetwaarde ${index}`);

const big: DeviceTemplate = {
  id: 'groot',
  manufacturer: 'Meetlab',
  model: 'Groot',
  description: 'Veel registers',
  category: 'energy-meter',
  protocol: 'rtu',
  default_baud: 9600,
  default_parity: 'N',
  default_slave_id: 1,
  registers: Array.from({ length: count }, (_, index) => registerAt(index)),
  tags: ['meter'],
  source: 'user',
  version: '1.0',
};

const summary: TemplateSummary = {
  id: big.id,
  manufacturer: big.manufacturer,
  model: big.model,
  description: big.description,
  category: big.category,
  register_count: count,
  tags: big.tags,
  source: big.source,
};

// The order of a register row's fields as Tab reaches them.
const rowFields = ['Adres', 'FC', 'Type', 'Bytes', 'Label', 'Eenheid', 'Schaal', 'Groep', 'Verwijder register'];

let ipc: FakeIpc;

beforeEach(() => {
  useFakeTimers();
  ipc = installFakeIpc({
    list_templates: () => [summary],
    load_template: () => big,
    save_user_template: () => 'nieuw',
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

async function openCopy() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<TemplatesView onSwitchTab={() => {}} />);
  await settle();
  await user.click(within(screen.getByRole('article', { name: 'Groot' })).getByRole('button', { name: 'Details' }));
  await settle();
  await user.click(screen.getByRole('button', { name: 'Kopieer en bewerk' }));
  return user;
}

// By selector: role queries that look at every field of the table are slow in jsdom.
const labelFields = () => [...screen.getByRole('table').querySelectorAll<HTMLInputElement>('input[aria-label=Label]')];
const drawnLabels = () => labelFields().map((field) => field.value);
const rowOf = (label: string) => labelFields().find((field) => field.value === label)!.closest('tr')!;
const field = (label: string, name: string) => within(rowOf(label)).getByLabelText(name);

// jsdom lays nothing out: the editor is scrolled by hand.
function scrollEditor(to: 'top' | 'end') {
  const scroller = screen.getByRole('table').closest<HTMLElement>('.overflow-y-auto')!;
  Object.defineProperty(scroller, 'scrollTop', { value: to === 'top' ? 0 : scroller.scrollHeight || 1e9, configurable: true });
  act(() => scroller.dispatchEvent(new Event('scroll')));
}

// The row (by its label) and the field that have the focus.
function focused(): [string, string] {
  const active = document.activeElement as HTMLElement;
  const row = active.closest('tr');
  if (!row) return ['', active.tagName];
  return [(within(row).getByRole('textbox', { name: 'Label' }) as HTMLInputElement).value, active.getAttribute('aria-label')!];
}

describe('TemplatesView editor of a big template', () => {
  it('draws only a bounded number of rows, from the first ones to the last ones at its end', async () => {
    await openCopy();
    expect(screen.getByText(`Registers (${count})`)).toBeInTheDocument();
    expect(drawnLabels().length).toBeLessThan(100);
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', String(count + 1));
    expect(drawnLabels().slice(0, 3)).toEqual(['Waarde 0', 'Waarde 1', 'Waarde 2']);

    scrollEditor('end');
    expect(drawnLabels().length).toBeLessThan(100);
    expect(drawnLabels().slice(-3)).toEqual([`Waarde ${count - 3}`, `Waarde ${count - 2}`, `Waarde ${count - 1}`]);
    expect(drawnLabels()).not.toContain('Waarde 200');
  });

  it('reaches every field of the rows beyond the drawn ones with Tab and Shift+Tab, in order', async () => {
    const user = await openCopy();
    const drawn = drawnLabels();
    // The last row before the first register that is not drawn.
    const edge = drawn.findIndex((label, at) => label !== `Waarde ${at}`) - 1;
    expect(edge).toBeGreaterThan(0);
    expect(drawn).not.toContain(`Waarde ${edge + 1}`);

    await user.click(field(`Waarde ${edge}`, 'Groep'));
    const expected: [string, string][] = [[`Waarde ${edge}`, 'Verwijder register']];
    for (const name of rowFields) expected.push([`Waarde ${edge + 1}`, name]);
    expected.push([`Waarde ${edge + 2}`, 'Adres']);
    const reached: [string, string][] = [];
    for (let step = 0; step < expected.length; step++) {
      await user.tab();
      reached.push(focused());
    }
    expect(reached).toEqual(expected);

    const back: [string, string][] = [];
    for (let step = 0; step < expected.length; step++) {
      await user.tab({ shift: true });
      back.push(focused());
    }
    expect(back).toEqual([...expected.slice(0, -1).reverse(), [`Waarde ${edge}`, 'Groep']]);
  });

  it('keeps an edit of a row that scrolls out of the drawn rows and back, and the focused field while it scrolls', async () => {
    const user = await openCopy();
    expect(drawnLabels()).not.toContain('Waarde 500');
    await user.type(field('Waarde 3', 'Label'), ' gewijzigd');
    await user.clear(field('Waarde 3 gewijzigd', 'Adres'));
    await user.type(field('Waarde 3 gewijzigd', 'Adres'), '777');
    await user.selectOptions(field('Waarde 3 gewijzigd', 'Type'), 'int16');
    await user.click(field('Waarde 5', 'Label'));

    scrollEditor('end');
    expect(drawnLabels()).not.toContain('Waarde 3 gewijzigd');
    expect(drawnLabels()).not.toContain('Waarde 6');
    // The field in use stays where the user left it, and takes more typing and Tab.
    expect(focused()).toEqual(['Waarde 5', 'Label']);
    await user.keyboard('!');
    await user.tab();
    expect(focused()).toEqual(['Waarde 5!', 'Eenheid']);

    await user.click(screen.getByRole('textbox', { name: 'Model' }));
    scrollEditor('top');
    expect(field('Waarde 3 gewijzigd', 'Adres')).toHaveValue(777);
    expect(field('Waarde 3 gewijzigd', 'Type')).toHaveValue('int16');
    expect(field('Waarde 5!', 'Label')).toBeInTheDocument();
  });

  it('saves every register as edited, also those far from the drawn ones', async () => {
    const user = await openCopy();
    expect(drawnLabels()).not.toContain('Waarde 500');
    await user.type(field('Waarde 1', 'Eenheid'), 'A');
    scrollEditor('end');
    await user.clear(field(`Waarde ${count - 1}`, 'Label'));
    expect(drawnLabels()).not.toContain('Waarde 1');
    await user.type(field('', 'Label'), 'Laatste');
    await user.click(screen.getByRole('button', { name: 'Opslaan' }));
    await settle();

    const saves = ipc.calls.filter((call) => call.command === 'save_user_template');
    expect(saves).toHaveLength(1);
    const registers = big.registers.map((register, index) => {
      if (index === 1) return { ...register, unit: 'VA' };
      if (index === count - 1) return { ...register, label: 'Laatste' };
      return register;
    });
    expect(saves[0].args.template).toEqual({ ...big, id: '', source: 'user', model: 'Groot (kopie)', registers });
  });
});
