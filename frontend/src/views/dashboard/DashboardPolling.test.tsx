import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import type { ConnectionInfo } from '../../types';
import { DashboardView } from './DashboardView';

const links: ConnectionInfo[] = [
  { id: 'slow', conn_type: 'tcp', details: '127.0.0.1:1502', slave_id: 1, status: 'connected' },
  { id: 'quick', conn_type: 'tcp', details: '127.0.0.2:1502', slave_id: 1, status: 'connected' },
];
const slowTitle = '127.0.0.1:1502';
const quickTitle = '127.0.0.2:1502';

// Per link, how long each read takes and whether it then runs out of time as against a silent device.
let delayMs: Record<string, number>;
let failing: boolean;
// When each cycle started (its read of address 0), per link.
let cycleStarts: Record<string, number[]>;
let outstanding: Record<string, number>;
let mostOutstanding: Record<string, number>;
let reads: number;

beforeEach(() => {
  useFakeTimers();
  vi.setSystemTime(new Date(2025, 10, 3, 9, 5, 30));
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  delayMs = { slow: 0, quick: 0 };
  failing = false;
  cycleStarts = { slow: [], quick: [] };
  outstanding = { slow: 0, quick: 0 };
  mostOutstanding = { slow: 0, quick: 0 };
  reads = 0;
  installFakeIpc({
    list_connections: () => links,
    read_registers: (args: { connectionId: string; startAddress: number }) => {
      const id = args.connectionId;
      reads += 1;
      if (args.startAddress === 0) cycleStarts[id]!.push(Date.now());
      outstanding[id]! += 1;
      mostOutstanding[id] = Math.max(mostOutstanding[id]!, outstanding[id]!);
      const answer = (): number[] => {
        outstanding[id]! -= 1;
        if (id === 'slow' && failing) throw 'Read input registers failed: timed out';
        return [0x4366, 0x3333];
      };
      if (!delayMs[id]) return answer();
      return new Promise((resolve, reject) =>
        setTimeout(() => {
          try {
            resolve(answer());
          } catch (error) {
            reject(error);
          }
        }, delayMs[id]),
      );
    },
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const card = (title: string) => screen.getByRole('article', { name: title });
const wave = (title: string) => within(card(title)).getByRole('img', { name: /online|offline/ });

// The distinct times between one cycle of the link starting and the next, from its cycle `first` on.
function gapsBetweenCycles(id: string, first: number): Set<number> {
  const times = cycleStarts[id]!.slice(first);
  return new Set(times.slice(1).map((at, index) => at - times[index]!));
}

// Both cards at 1 s, set while every read is still quick, so that no cycle is running at the restarts.
async function renderAtOneSecond() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  const { unmount } = render(<DashboardView onSwitchTab={vi.fn()} />);
  await settle();
  for (const title of [slowTitle, quickTitle]) {
    await user.click(within(card(title)).getByRole('button', { name: 'Instellingen' }));
    await user.selectOptions(within(card(title)).getByRole('combobox'), '1s');
    await settle();
  }
  expect(within(card(slowTitle)).getByText('Poll: elke 1s')).toBeInTheDocument();
  expect(within(card(quickTitle)).getByText('Poll: elke 1s')).toBeInTheDocument();
  await user.click(within(card(quickTitle)).getByRole('button', { name: 'Instellingen' }));
  mostOutstanding = { slow: 0, quick: 0 };
  return { user, unmount };
}

describe('DashboardView against a device slower than the interval', () => {
  it.each([
    // Five reads of 1,300 ms end at 6.5 s, so the cycle after starts at the seventh tick.
    ['answers', false, 7000],
    // The first read runs out of time after 1,300 ms and ends the cycle; the second tick starts the next.
    ['runs out of time', true, 2000],
  ])(
    'runs one cycle at a time on a card whose device %s after 1,300 ms, without holding back the other card',
    async (_, fails, period) => {
      await renderAtOneSecond();
      const [slowFrom, quickFrom] = [cycleStarts.slow!.length, cycleStarts.quick!.length];
      delayMs.slow = 1300;
      failing = fails;
      await elapse(30_000);
      expect(mostOutstanding.slow).toBe(1);
      expect(gapsBetweenCycles('slow', slowFrom)).toEqual(new Set([period]));
      expect(gapsBetweenCycles('quick', quickFrom)).toEqual(new Set([1000]));
      expect(wave(slowTitle)).toHaveAccessibleName(fails ? 'offline' : 'online');
      expect(wave(quickTitle)).toHaveAccessibleName('online');

      // Quick again: back to a cycle every second, with fresh values and the card online.
      delayMs.slow = 0;
      failing = false;
      // From the next cycle on; the one still running ends first.
      const quickAgainFrom = cycleStarts.slow!.length;
      await elapse(period + 5000);
      expect(gapsBetweenCycles('slow', quickAgainFrom)).toEqual(new Set([1000]));
      expect(wave(slowTitle)).toHaveAccessibleName('online');
      const lastCycle = new Date(cycleStarts.slow!.at(-1)!).toTimeString().slice(0, 8);
      expect(within(card(slowTitle)).getByText(`Laatst gepolld: ${lastCycle}`)).toBeInTheDocument();
    },
  );

  it('reads nothing more once the view is left, not even the rest of a cycle under way', async () => {
    const { unmount } = await renderAtOneSecond();
    delayMs.slow = 1300;
    // Into the slow card's cycle: its first read answered, its second under way.
    await elapse(1000 + 1300 + 100);
    expect(outstanding.slow).toBe(1);
    const before = reads;
    unmount();
    await elapse(20_000);
    expect(reads).toBe(before);
    expect(outstanding).toEqual({ slow: 0, quick: 0 });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('still polls a busy card at once when the timers restart, and its next tick waits for both cycles', async () => {
    const { user } = await renderAtOneSecond();
    const start = Date.now();
    const first = cycleStarts.slow!.length;
    delayMs.slow = 1300;
    await elapse(2500);
    await user.click(within(card(quickTitle)).getByRole('button', { name: 'Instellingen' }));
    await user.selectOptions(within(card(quickTitle)).getByRole('combobox'), '2s');
    await settle();
    // The tick's cycle runs to 7.5 s, the restart's to 9 s; the first tick after that is at 9.5 s.
    await elapse(10_000);
    expect(cycleStarts.slow!.slice(first).map((at) => at - start)).toEqual([1000, 2500, 9500]);
    expect(mostOutstanding.slow).toBe(2);
  });
});
