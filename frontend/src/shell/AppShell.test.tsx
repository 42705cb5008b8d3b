import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../stores/connectionStore';
import { useDemoStore } from '../stores/demoStore';
import { installFakeIpc } from '../test/fakeIpc';
import { useFakeTimers } from '../test/fakeTimers';
import { AppShell } from './AppShell';
import { loadAllViews } from './TabView';

// Every key press that reaches the window, to see afterwards whether the shell took it from the page.
let presses: KeyboardEvent[];
const recordPress = (event: KeyboardEvent) => presses.push(event);
const defaultsPrevented = (key: string) =>
  presses.filter((press) => press.key === key).map((press) => press.defaultPrevented);

// As in the window, where they come in once the first frame is shown; the views' first fetch is tested on its own.
beforeAll(loadAllViews, 60_000);

beforeEach(() => {
  presses = [];
  window.addEventListener('keydown', recordPress);
  useFakeTimers();
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  installFakeIpc({ list_connections: () => [], list_profiles: () => [] });
});

afterEach(() => {
  window.removeEventListener('keydown', recordPress);
});

function renderShell() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<AppShell />);
  return user;
}

const elapse = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const activeTab = () => screen.getByRole('tab', { selected: true }).textContent;
const view = () => screen.getByRole('tabpanel');
const toastTexts = () => screen.queryAllByRole('status').map((toast) => toast.textContent);
const banner = () => screen.queryByText('DEMO MODE — Ctrl+Shift+D om uit te schakelen');
const consoleSearch = () => screen.queryByPlaceholderText('Zoek hex...');
const overlay = () => screen.queryByRole('dialog', { name: 'Keyboard Shortcuts' });
const demoKeys = '{Control>}{Shift>}D{/Shift}{/Control}';

describe('AppShell', () => {
  it('starts on the connect tab with the console open, no overlay, banner or toast', () => {
    renderShell();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual([
      'Connect',
      'Discover',
      'Explorer',
      'Scanner',
      'Dashboard',
      'Logger',
      'Templates',
    ]);
    expect(activeTab()).toBe('Connect');
    expect(consoleSearch()).toBeInTheDocument();
    expect(overlay()).not.toBeInTheDocument();
    expect(banner()).not.toBeInTheDocument();
    expect(toastTexts()).toEqual([]);
  });

  it('switches demo mode with Ctrl+Shift+D, with a toast each time', async () => {
    const user = renderShell();
    await user.keyboard(demoKeys);
    expect(banner()).toBeInTheDocument();
    await user.keyboard(demoKeys);
    expect(banner()).not.toBeInTheDocument();
    expect(toastTexts()).toEqual(['Demo mode ingeschakeld', 'Demo mode uitgeschakeld']);
    expect(defaultsPrevented('D')).toEqual([true, true]);
  });

  it('keeps three quick demo toasts, each for 3.5 s', async () => {
    const user = renderShell();
    await user.keyboard(demoKeys);
    elapse(200);
    await user.keyboard(demoKeys);
    elapse(200);
    await user.keyboard('{Meta>}{Shift>}d{/Shift}{/Meta}');
    expect(toastTexts()).toEqual(['Demo mode ingeschakeld', 'Demo mode uitgeschakeld', 'Demo mode ingeschakeld']);
    expect(banner()).toBeInTheDocument();
    elapse(3099);
    expect(toastTexts()).toHaveLength(3);
    elapse(1);
    expect(toastTexts()).toEqual(['Demo mode uitgeschakeld', 'Demo mode ingeschakeld']);
    elapse(200);
    expect(toastTexts()).toEqual(['Demo mode ingeschakeld']);
    elapse(200);
    expect(toastTexts()).toEqual([]);
  });

  it.each([
    ['1', 'Connect'],
    ['2', 'Discover'],
    ['3', 'Explorer'],
    ['4', 'Scanner'],
    ['5', 'Dashboard'],
    ['6', 'Logger'],
    ['7', 'Templates'],
  ])('selects the tab at position %s with Ctrl+%s', async (digit, label) => {
    const user = renderShell();
    const before = view();
    await user.keyboard(`{Control>}${digit}{/Control}`);
    expect(activeTab()).toBe(label);
    if (label !== 'Connect') expect(view()).not.toBe(before);
  });

  it('keeps the explorer on Ctrl+3 while it is shown, and makes a fresh one from another tab', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('tab', { name: 'Explorer' }));
    const explorer = view();
    expect(explorer).toHaveClass('animate-fade-in', 'overflow-auto', 'p-6');
    await user.keyboard('{Control>}3{/Control}');
    await user.click(screen.getByRole('tab', { name: 'Explorer' }));
    expect(view()).toBe(explorer);

    await user.keyboard('{Control>}2{/Control}');
    await user.keyboard('{Control>}3{/Control}');
    expect(activeTab()).toBe('Explorer');
    expect(view()).not.toBe(explorer);
  });

  it.each([
    ['Ctrl+8', '{Control>}8{/Control}', '8'],
    ['Ctrl+0', '{Control>}0{/Control}', '0'],
    ['Ctrl+D', '{Control>}d{/Control}', 'd'],
    ['Escape with the overlay closed', '{Escape}', 'Escape'],
  ])('leaves %s to the page', async (_name, keys, key) => {
    const user = renderShell();
    await user.click(screen.getByRole('tab', { name: 'Logger' }));
    const logger = view();
    await user.keyboard(keys);
    expect(defaultsPrevented(key)).toEqual([false]);
    expect(view()).toBe(logger);
    expect(banner()).not.toBeInTheDocument();
    expect(toastTexts()).toEqual([]);
  });

  it.each([
    ['Ctrl+L', '{Control>}l{/Control}'],
    ['Ctrl+Shift+L', '{Control>}{Shift>}L{/Shift}{/Control}'],
  ])('toggles the console with %s', async (_name, keys) => {
    const user = renderShell();
    await user.keyboard(keys);
    expect(consoleSearch()).not.toBeInTheDocument();
    await user.keyboard(keys);
    expect(consoleSearch()).toBeInTheDocument();
  });

  it.each([
    ['Ctrl+N', '{Control>}n{/Control}'],
    ['Ctrl+Shift+N', '{Control>}{Shift>}N{/Shift}{/Control}'],
  ])('selects the connect tab with %s', async (_name, keys) => {
    const user = renderShell();
    await user.click(screen.getByRole('tab', { name: 'Scanner' }));
    await user.keyboard(keys);
    expect(activeTab()).toBe('Connect');
  });

  it('selects the templates on Ctrl+K and focuses their search field, the first one, 100 ms later', async () => {
    const user = renderShell();
    await user.keyboard('{Control>}k{/Control}');
    expect(activeTab()).toBe('Templates');
    const search = screen.getByPlaceholderText('Zoek op fabrikant, model, of trefwoord...');
    expect(search).not.toHaveFocus();
    elapse(100);
    expect(search).toHaveFocus();
  });

  it('focuses the console search on Ctrl+K over the details of a template, and nothing with the console closed', async () => {
    const summary = {
      id: 'meter', manufacturer: 'Acme', model: 'M1', description: '', category: 'energy-meter',
      register_count: 0, tags: [], source: 'user',
    };
    const template = {
      ...summary, protocol: 'rtu', default_baud: 9600, default_parity: 'N', default_slave_id: 1, registers: [],
      version: '1.0',
    };
    installFakeIpc({
      list_connections: () => [],
      list_profiles: () => [],
      list_templates: () => [summary],
      load_template: () => template,
    });
    const user = renderShell();
    await user.click(screen.getByRole('tab', { name: 'Templates' }));
    await user.click(await screen.findByRole('button', { name: 'Details' }));
    const details = view().innerHTML;
    await user.keyboard('{Control>}k{/Control}');
    elapse(100);
    expect(view().innerHTML).toBe(details);
    expect(consoleSearch()).toHaveFocus();

    await user.keyboard('{Control>}l{/Control}');
    await user.keyboard('{Control>}K{/Control}');
    elapse(100);
    expect(document.body).toHaveFocus();
  });

  it('lists the shortcuts in the overlay, toggled by Ctrl+/ and Ctrl+?', async () => {
    const user = renderShell();
    await user.keyboard('{Control>}/{/Control}');
    const rows = within(overlay()!).getAllByRole('listitem');
    expect(rows.map((row) => [row.children[0].textContent, row.children[1].textContent])).toEqual([
      ['Wissel naar tab 1-7', 'Ctrl+1 \u2026 7'],
      ['Nieuwe verbinding (Connect tab)', 'Ctrl+N'],
      ['Toggle console open/dicht', 'Ctrl+L'],
      ['Focus zoekbalk (Templates)', 'Ctrl+K'],
      ['Sluit dialoog / popover', 'Escape'],
      ['Toon dit shortcuts overzicht', 'Ctrl+/'],
    ]);
    await user.keyboard('{Control>}/{/Control}');
    expect(overlay()).not.toBeInTheDocument();
    await user.keyboard('{Control>}{Shift>}?{/Shift}{/Control}');
    expect(overlay()).toBeInTheDocument();
  });

  it('closes the overlay on Escape without taking the key from the page', async () => {
    const user = renderShell();
    await user.keyboard('{Control>}/{/Control}');
    await user.keyboard('{Escape}');
    expect(overlay()).not.toBeInTheDocument();
    expect(defaultsPrevented('Escape')).toEqual([false]);
  });

  it('closes the overlay by its backdrop or close button, not by a click inside', async () => {
    const user = renderShell();
    await user.keyboard('{Control>}/{/Control}');
    await user.click(screen.getByText('Keyboard Shortcuts'));
    expect(overlay()).toBeInTheDocument();
    await user.click(overlay()!.parentElement!);
    expect(overlay()).not.toBeInTheDocument();

    await user.keyboard('{Control>}/{/Control}');
    await user.click(within(overlay()!).getByRole('button'));
    expect(overlay()).not.toBeInTheDocument();
  });
});
