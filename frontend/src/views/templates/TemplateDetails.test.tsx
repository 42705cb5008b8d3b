import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeIpc } from '../../test/fakeIpc';
import { numberedRegister } from '../../test/records';
import type { DeviceTemplate } from '../../types';
import { TemplatesView } from './TemplatesView';
import { detailLayout, drawnGroups, registerGroups } from './templateDetails';

const register = (index: number, group: string) => numberedRegister(index, group);

// Groups of 100, each far taller than a window, as a user template easily has.
const groupCount = 8;
const groupSize = 100;
const big: DeviceTemplate = {
  id: 'big',
  manufacturer: 'Meetlab',
  model: 'Groot',
  description: 'Acht groepen van honderd',
  category: 'energy-meter',
  protocol: 'rtu',
  default_baud: 9600,
  default_parity: 'N',
  default_slave_id: 1,
  registers: Array.from({ length: groupCount * groupSize }, (_, index) =>
    register(index, `Groep ${Math.floor(index / groupSize) + 1}`),
  ),
  tags: ['bench'],
  source: 'user',
  version: '1.0',
};
const headings = Array.from({ length: groupCount }, (_, index) => `Groep ${index + 1} (${groupSize})`);

beforeEach(() => {
  installFakeIpc({
    list_templates: () => [
      {
        id: big.id,
        manufacturer: big.manufacturer,
        model: big.model,
        description: big.description,
        category: big.category,
        register_count: big.registers.length,
        tags: big.tags,
        source: big.source,
      },
    ],
    load_template: () => big,
  });
});

async function openBigDetails() {
  const user = userEvent.setup({ delay: null });
  render(<TemplatesView onSwitchTab={() => {}} />);
  const card = await screen.findByRole('article', { name: 'Groot' });
  await user.click(within(card).getByRole('button', { name: 'Details' }));
  await screen.findByRole('heading', { name: 'Groot' });
  return user;
}

const focusedName = () => {
  const focused = document.activeElement;
  return focused?.getAttribute('aria-label') ?? focused?.textContent ?? '';
};
const scrollerOf = (element: Element) => element.closest('.overflow-y-auto') as HTMLElement;

// jsdom lays nothing out and scrolls nothing: the scroll that the web view makes is made by hand.
function scrollTo(scroller: HTMLElement, top: number) {
  Object.defineProperty(scroller, 'scrollTop', { value: top, configurable: true });
  act(() => scroller.dispatchEvent(new Event('scroll')));
}

describe('TemplateDetails keyboard', () => {
  it('tabs from "Export JSON" through every group heading in order, and back again', async () => {
    const user = await openBigDetails();
    screen.getByRole('button', { name: 'Export JSON' }).focus();

    const forward: string[] = [];
    for (let press = 0; press < groupCount + 1; press++) {
      await user.tab();
      forward.push(focusedName());
    }
    // The help tip of the summary comes first.
    expect(forward).toEqual(['Byte Order in Template', ...headings]);

    const backward: string[] = [];
    for (let press = 0; press < groupCount - 1; press++) {
      await user.tab({ shift: true });
      backward.push(focusedName());
    }
    expect(backward).toEqual(headings.slice(0, -1).reverse());
  });

  it('keeps the focus on a heading while PageDown scrolls it far out of sight, and Tab goes on to the next', async () => {
    const user = await openBigDetails();
    const first = screen.getByRole('button', { name: headings[0] });
    await user.click(first);
    await user.click(first);
    expect(first).toHaveFocus();

    const scroller = scrollerOf(first);
    // The first group ends 2,564 px down the list.
    for (const top of [1000, 3000, 6000]) {
      await user.keyboard('{PageDown}');
      scrollTo(scroller, top);
      expect(first).toHaveFocus();
      expect(document.body).not.toHaveFocus();
    }
    const drawn = screen.getAllByRole('cell').filter((cell) => cell.textContent?.startsWith('Waarde '));
    expect(drawn[0].textContent).not.toBe('Waarde 0');

    await user.tab();
    expect(focusedName()).toBe(headings[1]);
  });
});

describe('TemplateDetails layout', () => {
  it('scrolls the header and the summary away with the groups, in one scroller', async () => {
    await openBigDetails();
    const scroller = scrollerOf(screen.getByRole('button', { name: headings[0] }));
    expect(scroller).toContainElement(screen.getByText('Acht groepen van honderd'));
    expect(scroller).toContainElement(screen.getByText('FC04 | 800 registers | RTU'));
    expect(scroller).toContainElement(screen.getByRole('button', { name: 'Terug' }));
    expect(scroller).toContainElement(screen.getByRole('cell', { name: 'Waarde 0' }));
  });
});

describe('drawnGroups', () => {
  const groups = registerGroups(
    Array.from({ length: 6 }, (_, index) => register(index, `G${Math.floor(index / 2)}`)).concat(
      register(6, 'G3'),
      register(7, 'G4'),
    ),
  );
  const { lines } = detailLayout(groups, new Set(['G0', 'G1', 'G2', 'G3']));
  // Lines: G0 heading, 2 rows, G1 heading, 2 rows, G2 heading, 2 rows, G3 heading, 1 row, G4 heading (closed).

  it.each([
    ['a heading and its first row in sight', [3, 4], null, [[0, []], [1, [0]], [4, []]]],
    ['a row of the second group in sight', [5], null, [[0, []], [1, [1]], [4, []]]],
    ['the focused heading out of sight with its neighbours', [1], 2, [[0, [0]], [1, []], [2, []], [3, []], [4, []]]],
    ['the last heading focused', [], 4, [[0, []], [3, []], [4, []]]],
    ['the first heading focused', [10], 0, [[0, []], [1, []], [3, [0]], [4, []]]],
  ] as const)('%s', (_, inSight, focused, drawn) => {
    expect(drawnGroups(lines, [...inSight], focused, groups.length)).toEqual(drawn);
  });

  it('draws nothing for a template without groups', () => {
    expect(drawnGroups([], [], null, 0)).toEqual([]);
  });
});
