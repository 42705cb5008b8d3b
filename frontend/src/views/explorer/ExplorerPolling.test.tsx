import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import { ExplorerView } from './ExplorerView';

// A device behind the fake channel that takes `delayMs` over every read, answering the read's number as its
// first word or, while `failing`, running out of time the way the backend reports a silent device.
let delayMs: number;
let failing: boolean;
let sent: { at: number; count: number }[];
let outstanding: number;
let mostOutstanding: number;

beforeEach(() => {
  useFakeTimers();
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  useConnectionStore.setState({ status: 'connected', connectionType: 'tcp', ip: '127.0.0.1', port: 1502 });
  sessionStorage.clear();
  delayMs = 1300;
  failing = false;
  sent = [];
  outstanding = 0;
  mostOutstanding = 0;
  installFakeIpc({
    read_registers: (args: { count: number }) => {
      sent.push({ at: Date.now(), count: args.count });
      const number = sent.length;
      outstanding += 1;
      mostOutstanding = Math.max(mostOutstanding, outstanding);
      return new Promise((resolve, reject) =>
        setTimeout(() => {
          outstanding -= 1;
          if (failing) reject('Read holding registers failed: timed out');
          else resolve([number, ...Array.from({ length: args.count - 1 }, () => 0)]);
        }, delayMs),
      );
    },
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
// The distinct times between one read going out and the next, from `from` on.
function gapsBetweenReads(from = 0): Set<number> {
  const times = sent.map((read) => read.at).filter((at) => at >= from);
  return new Set(times.slice(1).map((at, index) => at - times[index]!));
}
const firstWord = () => within(screen.getAllByRole('rowgroup')[1]!).getAllByRole('row')[0]!.children[3]!.textContent;
const lastReadNumber = () => `0x${sent.length.toString(16).toUpperCase().padStart(4, '0')}`;

async function startPolling(interval: string) {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<ExplorerView />);
  await settle();
  await user.selectOptions(screen.getByLabelText('Poll interval'), interval);
  await user.click(screen.getByRole('switch', { name: 'Auto-Poll' }));
  await settle();
  return user;
}

describe('ExplorerView auto-poll against a device slower than the interval', () => {
  it.each([
    ['answers', false],
    ['runs out of time', true],
  ])('keeps one read out while each %s after 1,300 ms, and goes back to the interval once it is quick', async (_, fails) => {
    failing = fails;
    await startPolling('500ms');
    // Up to a moment when no read is out, so that the outcome of the last one is on screen.
    await elapse(29_900);
    expect(mostOutstanding).toBe(1);
    // Each read goes out at the first tick after the one before it ended.
    expect(gapsBetweenReads()).toEqual(new Set([1500]));
    if (fails) expect(screen.getByText('Read holding registers failed: timed out')).toBeInTheDocument();
    else expect(firstWord()).toBe(lastReadNumber());

    delayMs = 20;
    failing = false;
    const quickFrom = Date.now() + 1500;
    await elapse(5000);
    expect(gapsBetweenReads(quickFrom)).toEqual(new Set([500]));
    expect(screen.queryByText('Read holding registers failed: timed out')).not.toBeInTheDocument();
    expect(firstWord()).toBe(lastReadNumber());
  });

  it('still sends the read of a restart and of the Read button while a poll read is out, and waits for both', async () => {
    const user = await startPolling('500ms');
    await elapse(600);
    // A new count restarts the timer: its immediate read goes out beside the first one.
    await user.type(screen.getByLabelText('Aantal'), '2');
    await settle();
    expect(sent.map((read) => read.count)).toEqual([10, 102]);

    // The first read to end clears the reading flag while the restart's read is still out.
    await elapse(sent[0]!.at + 1400 - Date.now());
    const readButton = screen.getByRole('button', { name: 'Read' });
    expect(readButton).toBeEnabled();
    await user.click(readButton);
    await settle();
    expect(sent.map((read) => read.count)).toEqual([10, 102, 102]);
    expect(mostOutstanding).toBe(2);

    // No tick while either is out; the first tick after both have ended reads again.
    const lastEnds = sent[2]!.at + 1300;
    await elapse(lastEnds - Date.now() - 1);
    expect(sent).toHaveLength(3);
    await elapse(500);
    expect(sent).toHaveLength(4);
    expect(sent[3]!.at - lastEnds).toBeLessThanOrEqual(500);
  });
});
