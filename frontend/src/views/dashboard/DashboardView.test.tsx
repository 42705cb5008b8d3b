import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import type { ConnectionInfo } from '../../types';
import { DashboardView } from './DashboardView';

const link = (id: string, details: string, conn_type: ConnectionInfo['conn_type'] = 'tcp', slave_id = 1): ConnectionInfo => ({
  id,
  conn_type,
  details,
  slave_id,
  status: 'connected',
});

// Words of the five meter registers, by address: 230.2 V, 5.5 A, 1265.1 W, 50 Hz, 1234.5 kWh.
const meterWords: Record<number, number[]> = {
  0: [0x4366, 0x3333],
  6: [0x40b0, 0x0000],
  12: [0x449e, 0x2333],
  70: [0x4248, 0x0000],
  72: [0x449a, 0x5000],
};

let links: ConnectionInfo[];
let words: Record<string, Record<number, number[]>>;
let failing: Set<string>;
let ipc: FakeIpc;

beforeEach(() => {
  useFakeTimers();
  vi.setSystemTime(new Date(2025, 10, 3, 9, 5, 30));
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  links = [];
  words = {};
  failing = new Set();
  ipc = installFakeIpc({
    list_connections: () => links,
    disconnect: (args: { connectionId: string }) => {
      links = links.filter((entry) => entry.id !== args.connectionId);
      return null;
    },
    read_registers: (args: { connectionId: string; startAddress: number }) => {
      if (failing.has(args.connectionId)) throw 'Read input registers failed: timed out';
      return (words[args.connectionId] ?? meterWords)[args.startAddress];
    },
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const reads = (connectionId?: string) =>
  ipc.calls.filter((call) => call.command === 'read_registers' && (!connectionId || call.args.connectionId === connectionId));
const card = (title: string) => screen.getByRole('article', { name: title });
const valueTexts = (title: string) =>
  [...card(title).querySelectorAll('.font-mono.text-white')].map((element) => element.textContent);

async function renderDashboard(onSwitchTab = vi.fn()) {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<DashboardView onSwitchTab={onSwitchTab} />);
  await settle();
  return { user, onSwitchTab };
}

describe('DashboardView', () => {
  it('says there are no devices when nothing is connected', async () => {
    await renderDashboard();
    expect(screen.getByText('0')).toBeInTheDocument();
    expect(screen.getByText('apparaten')).toBeInTheDocument();
    expect(screen.getByText('0 online')).toBeInTheDocument();
    expect(screen.queryByText(/offline/)).not.toBeInTheDocument();
    expect(screen.getByText('Geen apparaten verbonden. Maak verbindingen via het Connect tabblad.')).toBeInTheDocument();
  });

  it('gives a new link a card with spinners that fills in after its first cycle, reading its own link only', async () => {
    links = [link('c1', '192.168.68.200:502')];
    let answer: (() => void) | undefined;
    ipc.handle('read_registers', (args: { startAddress: number }) =>
      args.startAddress === 0 ? new Promise((resolve) => (answer = () => resolve(meterWords[0]))) : meterWords[args.startAddress],
    );
    await renderDashboard();
    const title = '192.168.68.200:502';
    expect(within(card(title)).getByRole('textbox', { name: 'Naam' })).toHaveValue(title);
    expect(within(card(title)).getAllByRole('img', { name: 'laden' })).toHaveLength(5);
    expect(within(card(title)).getByRole('img', { name: 'online' })).toBeInTheDocument();
    expect(within(card(title)).getByText('Poll: elke 5s')).toBeInTheDocument();
    expect(within(card(title)).getByText('Laatst gepolld: —')).toBeInTheDocument();

    answer!();
    await settle();
    expect(valueTexts(title)).toEqual(['230.2 V', '5.5 A', '1265.1 W', '50 Hz', '1234.5 kWh']);
    expect(within(card(title)).getByText('Laatst gepolld: 09:05:30')).toBeInTheDocument();
    expect(reads().map((call) => call.args)).toEqual(
      [0, 6, 12, 70, 72].map((startAddress) => ({ functionCode: 4, startAddress, count: 2, connectionId: 'c1' })),
    );
    expect(useConnectionStore.getState().consoleEntries).toEqual([]);
  });

  it.each([
    [[0x4366, 0x3333], '230.2 V'],
    [[0x4366, 0x0000], '230 V'],
    [[0x7fc0, 0x0000], '0 V'],
  ])('shows the words %j at address 0 as %s', async (voltage, shown) => {
    links = [link('c1', '127.0.0.1:1502')];
    words.c1 = { ...meterWords, 0: voltage };
    await renderDashboard();
    expect(valueTexts('127.0.0.1:1502')[0]).toBe(shown);
  });

  it('restarts every timer and polls every card at once when one card gets another interval', async () => {
    links = [link('a', '127.0.0.1:1502'), link('b', '127.0.0.2:1502')];
    const { user } = await renderDashboard();
    expect([reads('a').length, reads('b').length]).toEqual([5, 5]);
    await advance(3000);
    await user.click(within(card('127.0.0.1:1502')).getByRole('button', { name: 'Instellingen' }));
    expect(within(card('127.0.0.1:1502')).getByText('5 registers geconfigureerd')).toBeInTheDocument();
    await user.selectOptions(within(card('127.0.0.1:1502')).getByRole('combobox'), '1s');
    await settle();
    expect([reads('a').length, reads('b').length]).toEqual([10, 10]);
    expect(within(card('127.0.0.1:1502')).getByText('Poll: elke 1s')).toBeInTheDocument();

    // The old 5 s timer of b, due 2 s after the change, is gone: b polls 5 s after the change.
    await advance(1000);
    expect([reads('a').length, reads('b').length]).toEqual([15, 10]);
    await advance(3000);
    expect([reads('a').length, reads('b').length]).toEqual([30, 10]);
    await advance(1000);
    expect([reads('a').length, reads('b').length]).toEqual([35, 15]);
  });

  it('keeps the settings panel of one card open at a time, and a name edit restarts nothing', async () => {
    links = [link('a', '127.0.0.1:1502'), link('b', '127.0.0.2:1502')];
    const { user } = await renderDashboard();
    await user.click(within(card('127.0.0.1:1502')).getByRole('button', { name: 'Instellingen' }));
    await user.click(within(card('127.0.0.2:1502')).getByRole('button', { name: 'Instellingen' }));
    expect(screen.getAllByText('Poll interval')).toHaveLength(1);
    expect(within(card('127.0.0.2:1502')).getByText('Poll interval')).toBeInTheDocument();
    await user.click(within(card('127.0.0.2:1502')).getByRole('button', { name: 'Instellingen' }));
    expect(screen.queryByText('Poll interval')).not.toBeInTheDocument();

    const before = reads().length;
    const name = within(card('127.0.0.1:1502')).getByRole('textbox', { name: 'Naam' });
    await user.clear(name);
    await user.type(name, 'Meterkast');
    await settle();
    expect(card('Meterkast')).toBeInTheDocument();
    expect(reads()).toHaveLength(before);
  });

  it('marks a card offline after a failed read, skips its other reads and keeps its last values', async () => {
    links = [link('a', '127.0.0.1:1502'), link('b', '127.0.0.2:1502')];
    await renderDashboard();
    expect(screen.queryByText('1 offline')).not.toBeInTheDocument();
    failing.add('a');
    const before = reads('a').length;
    await advance(5000);
    expect(reads('a').length - before).toBe(1);
    expect(within(card('127.0.0.1:1502')).getByRole('img', { name: 'offline' })).toBeInTheDocument();
    expect(valueTexts('127.0.0.1:1502')[0]).toBe('230.2 V');
    expect(within(card('127.0.0.1:1502')).getByText('Laatst gepolld: 09:05:30')).toBeInTheDocument();
    expect(screen.getByText('1 online')).toBeInTheDocument();
    expect(screen.getByText('1 offline')).toBeInTheDocument();

    failing.clear();
    await advance(5000);
    expect(within(card('127.0.0.1:1502')).getByRole('img', { name: 'online' })).toBeInTheDocument();
    expect(within(card('127.0.0.1:1502')).getByText('Laatst gepolld: 09:05:40')).toBeInTheDocument();
    expect(screen.getByText('2 online')).toBeInTheDocument();
  });

  it('turns the spinners of a card whose device answers only exceptions on the one motion timer, until values come', async () => {
    links = [link('a', '127.0.0.1:1502')];
    let answering = false;
    ipc.handle('read_registers', (args: { startAddress: number }) => {
      if (!answering) throw 'Modbus exception: IllegalDataAddress';
      return meterWords[args.startAddress];
    });
    await renderDashboard();
    await advance(30_000);
    const spinners = within(card('127.0.0.1:1502')).getAllByRole('img', { name: 'laden' });
    expect(spinners).toHaveLength(5);
    const angles: number[] = [];
    for (let step = 0; step < 20; step++) {
      const [turn, ...others] = new Set(spinners.map((spinner) => spinner.style.transform));
      expect(others).toEqual([]);
      expect(turn).toMatch(/^rotate\(\d+deg\)$/);
      angles.push(parseInt(turn.slice('rotate('.length), 10));
      await advance(50);
    }
    // Once round a second, as Tailwind's spin, in a step per frame of the timer.
    expect(new Set(angles).size).toBeGreaterThanOrEqual(6);
    expect(Math.max(...angles) - Math.min(...angles)).toBeGreaterThanOrEqual(270);
    for (const spinner of spinners) expect(spinner.getAttribute('class')).not.toMatch(/animate-/);

    answering = true;
    await advance(5000);
    expect(valueTexts('127.0.0.1:1502')).toEqual(['230.2 V', '5.5 A', '1265.1 W', '50 Hz', '1234.5 kWh']);
    expect(within(card('127.0.0.1:1502')).queryByRole('img', { name: 'laden' })).not.toBeInTheDocument();
    // The timer that still runs for the online glow no longer turns them.
    await advance(500);
    expect(spinners.map((spinner) => spinner.style.transform)).toEqual(Array(5).fill(''));
  });

  it('closes a card by disconnecting its link, then refreshes the list and polls the other card at once', async () => {
    links = [link('a', '127.0.0.1:1502'), link('b', '127.0.0.2:1502')];
    const { user } = await renderDashboard();
    const before = reads('b').length;
    await user.click(within(card('127.0.0.1:1502')).getByRole('button', { name: 'Sluiten' }));
    await settle();
    expect(ipc.calls.filter((call) => call.command === 'disconnect').map((call) => call.args)).toEqual([
      { connectionId: 'a' },
    ]);
    expect(ipc.calls.at(-1)?.command).not.toBe('disconnect');
    expect(screen.queryByRole('article', { name: '127.0.0.1:1502' })).not.toBeInTheDocument();
    expect(reads('b').length - before).toBe(5);
    expect(useConnectionStore.getState().connections.map((entry) => entry.id)).toEqual(['b']);
    expect(screen.getByText('1')).toBeInTheDocument();
  });

  it('follows the list as it is refreshed: new links get cards, dropped ones lose theirs, kept ones keep their edits', async () => {
    links = [link('a', '127.0.0.1:1502')];
    const { user } = await renderDashboard();
    const name = within(card('127.0.0.1:1502')).getByRole('textbox', { name: 'Naam' });
    await user.clear(name);
    await user.type(name, 'Kast A');
    links = [link('c', '/dev/pts/7 @ 9600-8N1 (ASCII)', 'ascii', 0), link('a', '127.0.0.1:1502')];
    await act(() => useConnectionStore.getState().refreshConnections());
    await settle();
    expect(screen.getAllByRole('article').map((article) => article.getAttribute('aria-label'))).toEqual([
      '/dev/pts/7 @ 9600-8N1 (ASCII)',
      'Kast A',
    ]);
    const serialCard = card('/dev/pts/7 @ 9600-8N1 (ASCII)');
    expect(within(serialCard).getByRole('img', { name: 'serial' })).toBeInTheDocument();
    expect(within(serialCard).getByText('ID: ?')).toBeInTheDocument();
    expect(within(card('Kast A')).getByRole('img', { name: 'tcp' })).toBeInTheDocument();
    expect(within(card('Kast A')).getByText('ID: 1')).toBeInTheDocument();

    links = [link('c', '/dev/pts/7 @ 9600-8N1 (ASCII)', 'ascii', 0)];
    await act(() => useConnectionStore.getState().refreshConnections());
    expect(screen.getAllByRole('article')).toHaveLength(1);
  });

  it('puts the demo devices first while demo mode is on, with values that vary around their base every 2 s', async () => {
    links = [link('a', '127.0.0.1:1502')];
    await renderDashboard();
    act(() => useDemoStore.getState().toggle());
    const titles = screen.getAllByRole('article').map((article) => article.getAttribute('aria-label'));
    expect(titles).toEqual(['Eastron SDM72D-M', 'Warmtepomp Daikin', 'Laadpaal ABB Terra', '127.0.0.1:1502']);
    expect(screen.getByText('4')).toBeInTheDocument();
    expect(screen.getByText('2 online')).toBeInTheDocument();
    expect(screen.getByText('2 offline')).toBeInTheDocument();

    const eastron = card('Eastron SDM72D-M');
    expect(valueTexts('Eastron SDM72D-M')).toEqual(['230.2 V', '12.4 A', '2856 W', '50.02 Hz', '14523.7 kWh']);
    expect(within(eastron).getByText('Demo apparaat')).toBeInTheDocument();
    expect(within(eastron).getByText('Poll: elke 2s')).toBeInTheDocument();
    expect(within(eastron).queryByRole('button')).not.toBeInTheDocument();
    expect(within(eastron).queryByRole('textbox')).not.toBeInTheDocument();
    expect(within(card('Warmtepomp Daikin')).getByRole('img', { name: 'warning' })).toBeInTheDocument();
    expect(within(card('Laadpaal ABB Terra')).getByRole('img', { name: 'offline' })).toBeInTheDocument();
    expect(within(card('Laadpaal ABB Terra')).getByRole('img', { name: 'serial' })).toBeInTheDocument();

    const seen = new Set<number>();
    for (let draw = 0; draw < 20; draw++) {
      await advance(2000);
      const power = Number.parseFloat(valueTexts('Eastron SDM72D-M')[2]!);
      expect(power).toBeGreaterThanOrEqual(2856 - 25);
      expect(power).toBeLessThanOrEqual(2856 + 25);
      seen.add(power);
    }
    expect(seen.size).toBeGreaterThan(1);

    act(() => useDemoStore.getState().toggle());
    expect(screen.getAllByRole('article')).toHaveLength(1);
    expect(screen.getByText('1 online')).toBeInTheDocument();
  });

  it('asks the shell for the Connect tab from "Apparaat toevoegen"', async () => {
    const { user, onSwitchTab } = await renderDashboard();
    await user.click(screen.getByRole('button', { name: 'Apparaat toevoegen' }));
    expect(onSwitchTab).toHaveBeenCalledWith('Connect');
  });

  it('stops polling when it is removed', async () => {
    links = [link('a', '127.0.0.1:1502')];
    const { unmount } = render(<DashboardView onSwitchTab={vi.fn()} />);
    await settle();
    const before = reads().length;
    unmount();
    await advance(20000);
    expect(reads()).toHaveLength(before);
  });
});
