import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { glowFrameMs } from '../../common/pulse';
import { StatusWave } from '../../common/StatusWave';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import type { ConnectionInfo, LogDataPoint, LogSession } from '../../types';
import { LoggerView } from './LoggerView';
import { liveBatchLimit } from './useLivePoints';

const link = (id: string, details: string, slave_id = 1): ConnectionInfo => ({
  id,
  conn_type: 'tcp',
  details,
  slave_id,
  status: 'connected',
});

const started = new Date(2025, 10, 3, 14, 5, 9).getTime();

const storedSession = (fields: Partial<LogSession>): LogSession => ({
  id: 'aaaabbbb-0000-4000-8000-000000000001',
  name: 'Meterkast',
  start_time: started,
  end_time: started + 3_725_000,
  record_count: 1234,
  connection_info: 'TCP 127.0.0.1:1502',
  ...fields,
});

let links: ConnectionInfo[];
let sessions: LogSession[];
let history: LogDataPoint[];
let ipc: FakeIpc;

beforeEach(() => {
  useFakeTimers();
  vi.setSystemTime(started);
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  links = [link('c1', '192.168.68.200:502'), link('c2', '127.0.0.1:1502', 7)];
  sessions = [];
  history = [];
  ipc = installFakeIpc({
    list_connections: () => links,
    list_log_sessions: () => sessions,
    start_logging: () => 'sess-1',
    stop_logging: () => null,
    delete_log_session: (args: { sessionId: string }) => {
      sessions = sessions.filter((session) => session.id !== args.sessionId);
      return null;
    },
    get_log_data: () => history,
    export_log: () => null,
  });
});

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
// Past the next motion frame, on which new values are drawn.
const nextFrame = () => act(() => vi.advanceTimersByTimeAsync(glowFrameMs));
const callsOf = (command: string) => ipc.calls.filter((call) => call.command === command);
const point = (label: string, interpreted_value: number | null, timestamp: number, session_id = 'sess-1') => ({
  address: 0,
  interpreted_value,
  label,
  raw_value: 0,
  record_count: 1,
  session_id,
  timestamp,
});
const emit = (...payloads: ReturnType<typeof point>[]) => {
  for (const payload of payloads) ipc.emit('log_data_point', payload);
};
const figuresLine = () => screen.getByText(/^Sessie: /).closest('p')!.textContent;
const sessionRow = (name: string) => screen.getByRole('cell', { name }).closest('tr')!;

async function renderLogger() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  const view = render(<LoggerView />);
  await settle();
  return { user, ...view };
}

async function startRecording(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole('button', { name: 'Start Logging' }));
  await settle();
}

describe('LoggerView setup', () => {
  it('offers the open links, chooses the first, and starts the active rows under a default name', async () => {
    const { user } = await renderLogger();
    const select = screen.getByRole('combobox', { name: 'Verbinding' });
    expect(within(select).getAllByRole('option').map((option) => option.textContent)).toEqual([
      '192.168.68.200:502 (ID:1)',
      '127.0.0.1:1502 (ID:7)',
    ]);
    expect(select).toHaveValue('c1');
    expect(screen.getByRole('textbox', { name: 'Sessienaam' })).toHaveAttribute('placeholder', 'Log 03-11-2025 14:05:09');
    expect(screen.getByRole('combobox', { name: /Poll interval/ })).toHaveValue('1000');
    expect(screen.getByRole('checkbox', { name: 'Alleen bij verandering loggen' })).not.toBeChecked();
    expect(screen.getByRole('checkbox', { name: 'Inclusief raw hex waarden' })).not.toBeChecked();

    await user.selectOptions(select, '127.0.0.1:1502 (ID:7)');
    await user.selectOptions(screen.getByRole('combobox', { name: /Poll interval/ }), '250ms');
    await user.click(screen.getByRole('button', { name: 'Register toevoegen' }));
    const third = screen.getAllByRole('row')[3];
    expect(within(third).getByRole('textbox', { name: 'Label' })).toHaveValue('Reg 3');
    await user.clear(within(third).getByRole('spinbutton', { name: 'Adres' }));
    await user.type(within(third).getByRole('spinbutton', { name: 'Adres' }), '12');
    await user.selectOptions(within(third).getByRole('combobox', { name: 'FC' }), 'FC03');
    await user.selectOptions(within(third).getByRole('combobox', { name: 'Datatype' }), 'Int16');
    await user.click(within(screen.getAllByRole('row')[2]).getByRole('checkbox', { name: 'Aan' }));
    vi.setSystemTime(started + 61_000);
    await startRecording(user);

    expect(callsOf('start_logging').map((call) => call.args)).toEqual([
      {
        connectionId: 'c2',
        registers: [
          { address: 0, function_code: 4, data_type: 'Float32', label: 'Voltage L1' },
          { address: 12, function_code: 3, data_type: 'Int16', label: 'Reg 3' },
        ],
        intervalMs: 250,
        sessionName: 'Log 03-11-2025 14:06:10',
      },
    ]);
    expect(figuresLine()).toBe('Sessie: Log');
    expect(screen.queryByRole('heading', { name: 'Registers' })).not.toBeInTheDocument();
    expect(screen.getByRole('combobox', { name: 'Verbinding' })).toBeDisabled();
    expect(screen.getByRole('textbox', { name: 'Sessienaam' })).toBeDisabled();
    expect(screen.getByRole('checkbox', { name: 'Inclusief raw hex waarden' })).toBeDisabled();
  });

  it('says "Geen verbindingen" and cannot start without links', async () => {
    links = [];
    await renderLogger();
    const select = screen.getByRole('combobox', { name: 'Verbinding' });
    expect(within(select).getAllByRole('option').map((option) => option.textContent)).toEqual(['Geen verbindingen']);
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeDisabled();
  });

  it('starts nothing without an active row', async () => {
    const { user } = await renderLogger();
    for (const box of screen.getAllByRole('checkbox', { name: 'Aan' })) await user.click(box);
    await startRecording(user);
    expect(callsOf('start_logging')).toHaveLength(0);
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeInTheDocument();
  });

  it('keeps a closed link chosen, and a failed start only writes the console line', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    ipc.handle('start_logging', () => {
      throw 'Connection not found';
    });
    const { user } = await renderLogger();
    links = [link('c2', '127.0.0.1:1502', 7)];
    await act(() => useConnectionStore.getState().refreshConnections());
    // The select shows no link chosen, as the view holds one that is gone, rather than the one left open.
    const select = screen.getByRole<HTMLSelectElement>('combobox', { name: 'Verbinding' });
    expect(select).toHaveValue('c1');
    expect([...select.selectedOptions].map((option) => option.textContent)).toEqual(['']);
    await startRecording(user);
    expect(callsOf('start_logging')[0].args.connectionId).toBe('c1');
    expect(errors).toHaveBeenCalledWith('Start logging failed:', 'Connection not found');
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Registers' })).toBeInTheDocument();

    // Choosing the open link takes it, and the empty choice goes.
    await user.selectOptions(select, '127.0.0.1:1502 (ID:7)');
    const choices = within(select).getAllByRole('option').map((option) => option.textContent);
    expect(choices).toEqual(['127.0.0.1:1502 (ID:7)']);
    ipc.handle('start_logging', () => 'sess-1');
    await startRecording(user);
    expect(callsOf('start_logging')[1].args.connectionId).toBe('c2');
  });
});

describe('LoggerView recording', () => {
  it('merges the values of one clock second into one point and keeps the running figures per label', async () => {
    const { user } = await renderLogger();
    await user.type(screen.getByRole('textbox', { name: 'Sessienaam' }), 'Kast 1');
    await startRecording(user);
    // An older session's values and those of another session are not drawn.
    emit(point('Voltage L1', 999, started, 'other'));
    emit(point('Voltage L1', 230.123, started), point('Frequency', 50.016, started));
    emit(point('Voltage L1', 230.5, started + 500));
    await nextFrame();
    expect(figuresLine()).toBe(
      'Sessie: Kast 1  Records: 1  Min: 230.50  Max: 230.50  Gem: 230.50  Records: 1  Min: 50.02  Max: 50.02  Gem: 50.02',
    );
    expect(screen.getByRole('img', { name: 'Voltage L1' })).toBeInTheDocument();

    emit(point('Voltage L1', 229.9, started + 1000), point('Frequency', null, started + 1000));
    emit(point('Voltage L1', 231, started + 2000), point('Frequency', 49.98, started + 2000));
    await nextFrame();
    expect(figuresLine()).toBe(
      'Sessie: Kast 1  Records: 3  Min: 229.90  Max: 231.00  Gem: 230.47  Records: 2  Min: 49.98  Max: 50.02  Gem: 50.00',
    );
    // The chart follows the points at most twice a second.
    await act(() => vi.advanceTimersByTimeAsync(500));
    const chart = document.querySelector('.recharts-responsive-container')!;
    expect(chart.querySelectorAll('.recharts-line')).toHaveLength(2);
  });

  it('keeps the last 100 points', async () => {
    const { user } = await renderLogger();
    await startRecording(user);
    for (let second = 0; second < 150; second++) emit(point('Voltage L1', second, started + second * 1000));
    await nextFrame();
    expect(figuresLine()).toBe('Sessie: Log  Records: 100  Min: 50.00  Max: 149.00  Gem: 99.50');
  });

  it('merges the values in bounded batches while the window draws no frames', async () => {
    const { user } = await renderLogger();
    await startRecording(user);
    // A hidden window's timers come late: no motion frame comes while these arrive.
    for (let second = 0; second < 2 * liveBatchLimit; second++) {
      emit(point('Voltage L1', second, started + second * 1000));
    }
    await settle();
    const last = 2 * liveBatchLimit - 1;
    const figures = `Min: ${(last - 99).toFixed(2)}  Max: ${last.toFixed(2)}  Gem: ${(last - 49.5).toFixed(2)}`;
    expect(figuresLine()).toBe(`Sessie: Log  Records: 100  ${figures}`);
  });

  it('holds one event listener through many sessions, and none nor any timer once the view is left', async () => {
    const { user, unmount } = await renderLogger();
    for (let session = 1; session <= 5; session++) {
      ipc.handle('start_logging', () => `sess-${session}`);
      await startRecording(user);
      await user.click(screen.getByRole('button', { name: 'Stop Logging' }));
      await settle();
    }
    expect(ipc.listeners('log_data_point')).toBe(1);
    await startRecording(user);
    emit(point('Voltage L1', 230, started), point('Voltage L1', 231, started + 1000));
    unmount();
    await settle();
    expect(ipc.listeners('log_data_point')).toBe(0);
    // No clock, frame or chart timer of the view is left behind.
    expect(vi.getTimerCount()).toBe(0);

    // Left before the subscription was made.
    render(<LoggerView />).unmount();
    await settle();
    expect(ipc.listeners('log_data_point')).toBe(0);
  });

  it('leaves a deactivated row out of the figures and the chart', async () => {
    const { user } = await renderLogger();
    await user.click(screen.getAllByRole('checkbox', { name: 'Aan' })[1]);
    await startRecording(user);
    emit(point('Voltage L1', 230, started), point('Frequency', 50, started));
    emit(point('Voltage L1', 231, started + 1000), point('Frequency', 50, started + 1000));
    await nextFrame();
    expect(figuresLine()).toBe('Sessie: Log  Records: 2  Min: 230.00  Max: 231.00  Gem: 230.50');
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(document.querySelectorAll('.recharts-line')).toHaveLength(1);
  });

  it('counts the recording time, switches the chart kind and stops back to idle', async () => {
    sessions = [storedSession({ id: 'sess-1', name: 'Log', end_time: null, record_count: 4 })];
    const { user } = await renderLogger();
    await startRecording(user);
    expect(screen.getByText('REC 00:00:00')).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(65_000));
    expect(screen.getByText('REC 00:01:05')).toBeInTheDocument();

    emit(point('Voltage L1', 230, started), point('Voltage L1', 231, started + 1000));
    await nextFrame();
    expect(screen.getByRole('button', { name: 'Lijn' })).toHaveAttribute('aria-pressed', 'true');
    await user.click(screen.getByRole('button', { name: 'Staaf' }));
    expect(screen.getByRole('button', { name: 'Staaf' })).toHaveAttribute('aria-pressed', 'true');
    expect(document.querySelectorAll('.recharts-bar')).toHaveLength(2);

    const listed = callsOf('list_log_sessions').length;
    await user.click(screen.getByRole('button', { name: 'Stop Logging' }));
    await settle();
    expect(callsOf('stop_logging').map((call) => call.args)).toEqual([{ sessionId: 'sess-1' }]);
    expect(callsOf('list_log_sessions')).toHaveLength(listed + 1);
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeInTheDocument();
    expect(screen.queryByText(/^REC/)).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Registers' })).toBeInTheDocument();
    // The session just stopped offers no second stop from the list.
    expect(within(sessionRow('Log')).queryByRole('button', { name: 'Stop Logging' })).not.toBeInTheDocument();
  });

  it('pulses the REC dot on the one motion timer, with no CSS animation, for as long as it records', async () => {
    const { user } = await renderLogger();
    await startRecording(user);
    const dot = screen.getByText(/^REC /).firstElementChild as HTMLElement;
    expect(dot).toHaveClass('h-2', 'w-2', 'rounded-full', 'bg-[#EF4444]');
    expect(dot.className).not.toMatch(/animate-/);
    // Well into the recording it still pulses between full and half opacity every 2 s.
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    const opacities: number[] = [];
    for (let step = 0; step < 20; step++) {
      opacities.push(Number(dot.style.opacity));
      await act(() => vi.advanceTimersByTimeAsync(100));
    }
    expect(Math.min(...opacities)).toBeCloseTo(0.5, 1);
    expect(Math.max(...opacities)).toBeCloseTo(1, 1);

    await user.click(screen.getByRole('button', { name: 'Stop Logging' }));
    await settle();
    expect(screen.queryByText(/^REC/)).not.toBeInTheDocument();
    expect(vi.getTimerCount()).toBe(0);
  });

  describe('at rest', () => {
    /** The elements that the page changed while `during` ran: the targets of every mutation. */
    async function changedDuring(during: () => Promise<unknown>): Promise<Node[]> {
      const changed: Node[] = [];
      const observer = new MutationObserver((records) => changed.push(...records.map((record) => record.target)));
      observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
      await during();
      changed.push(...observer.takeRecords().map((record) => record.target));
      observer.disconnect();
      return changed;
    }
    const recStatus = () => screen.getByText(/^REC /);
    const outside = (changed: Node[], ...regions: Element[]) =>
      changed.filter((node) => !regions.some((region) => region.contains(node)));

    // Started 0.6 s into a second, so that the clock ticks at .6 and a point may come in another second.
    async function recordTwoPoints() {
      vi.setSystemTime(started + 600);
      const { user } = await renderLogger();
      await startRecording(user);
      emit(point('Voltage L1', 230, started), point('Voltage L1', 231, started + 1000));
      await act(() => vi.advanceTimersByTimeAsync(1100));
      expect(recStatus()).toHaveTextContent('REC 00:00:01');
    }

    it('lets a tick of the REC clock change its own text alone', async () => {
      await recordTwoPoints();
      const changed = await changedDuring(() => act(() => vi.advanceTimersByTimeAsync(1000)));
      expect(recStatus()).toHaveTextContent('REC 00:00:02');
      expect(outside(changed, recStatus())).toEqual([]);
    });

    it('lets a new point change the figures and the chart alone', async () => {
      await recordTwoPoints();
      const chart = document.querySelector('.recharts-responsive-container')!;
      const changed = await changedDuring(async () => {
        await act(() => vi.advanceTimersByTimeAsync(400));
        emit(point('Voltage L1', 232, started + 2000));
        await act(() => vi.advanceTimersByTimeAsync(glowFrameMs));
      });
      expect(figuresLine()).toBe('Sessie: Log  Records: 3  Min: 230.00  Max: 232.00  Gem: 231.00');
      expect(chart.querySelectorAll('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value')).toHaveLength(3);
      expect(outside(changed, screen.getByText(/^Sessie: /).closest('p')!, chart, recStatus())).toEqual([]);
    });

    it('draws a tick of the clock and new points in the frames that move the dot, not in their own', async () => {
      // The shell's online icon has kept the motion timer going since before the recording.
      render(<StatusWave status="online" />);
      await act(() => vi.advanceTimersByTimeAsync(37));
      const { user } = await renderLogger();
      await startRecording(user);
      const dot = recStatus().firstElementChild!;
      let changed: Node[] = [];
      const observer = new MutationObserver((records) => changed.push(...records.map((record) => record.target)));
      observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
      const drawnAlone: number[] = [];
      for (let ms = 5; ms <= 3000 + glowFrameMs; ms += 5) {
        if (ms === 610) emit(point('Voltage L1', 230, started + 600));
        if (ms === 1610) emit(point('Voltage L1', 231, started + 1600));
        await act(() => vi.advanceTimersByTimeAsync(5));
        changed.push(...observer.takeRecords().map((record) => record.target));
        if (changed.length > 0 && !changed.includes(dot)) drawnAlone.push(ms);
        changed = [];
      }
      observer.disconnect();
      expect(recStatus()).toHaveTextContent('REC 00:00:03');
      expect(figuresLine()).toBe('Sessie: Log  Records: 2  Min: 230.00  Max: 231.00  Gem: 230.50');
      expect(document.querySelector('.recharts-responsive-container')).not.toBeNull();
      expect(drawnAlone).toEqual([]);
    });
  });

  it('draws and counts every label as its own series, also those that name properties of an object', async () => {
    const labels = ['time', '__proto__', 'constructor', 'toString', ''];
    const { user } = await renderLogger();
    await user.click(screen.getByRole('button', { name: 'Register toevoegen' }));
    await user.click(screen.getByRole('button', { name: 'Register toevoegen' }));
    await user.click(screen.getByRole('button', { name: 'Register toevoegen' }));
    const fields = screen.getAllByRole('textbox', { name: 'Label' });
    for (const [index, label] of labels.entries()) {
      await user.clear(fields[index]);
      if (label) await user.type(fields[index], label);
    }
    await startRecording(user);
    for (let second = 0; second < 3; second++) {
      emit(...labels.map((label, index) => point(label, 10 * second + index, started + second * 1000)));
    }
    await nextFrame();
    const figure = (index: number) =>
      `  Records: 3  Min: ${index.toFixed(2)}  Max: ${(20 + index).toFixed(2)}  Gem: ${(10 + index).toFixed(2)}`;
    expect(figuresLine()).toBe(`Sessie: Log${labels.map((_, index) => figure(index)).join('')}`);
    await act(() => vi.advanceTimersByTimeAsync(500));
    const chart = document.querySelector('.recharts-responsive-container')!;
    expect(chart.querySelectorAll('.recharts-line path.recharts-curve[d]')).toHaveLength(5);
    const timeLabels = chart.querySelectorAll('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value');
    expect([...timeLabels].map((label) => label.textContent)).toEqual(['14:05:09', '14:05:10', '14:05:11']);
  });

  it('draws a value that is not a number as a gap and carries on', async () => {
    const { user } = await renderLogger();
    await startRecording(user);
    emit(point('Voltage L1', null, started), point('Frequency', 50, started));
    emit(point('Voltage L1', null, started + 1000), point('Frequency', 50.1, started + 1000));
    await nextFrame();
    expect(figuresLine()).toBe('Sessie: Log  Records: 2  Min: 50.00  Max: 50.10  Gem: 50.05');
  });
});

describe('LoggerView stored sessions', () => {
  it('lists the sessions with their start, duration and record count, or says there are none', async () => {
    sessions = [
      storedSession({}),
      storedSession({ id: 'b', name: 'Open', end_time: null }),
      storedSession({ id: 'c', name: 'Gelijk', end_time: started }),
    ];
    await renderLogger();
    const cells = (name: string) => within(sessionRow(name)).getAllByRole('cell').slice(0, 5).map((cell) => cell.textContent);
    expect(cells('Meterkast')).toEqual([
      'Meterkast',
      'TCP 127.0.0.1:1502',
      '03-11-2025 14:05:09',
      '01:02:05',
      (1234).toLocaleString(),
    ]);
    expect(cells('Open')[3]).toBe('actief');
    expect(cells('Gelijk')[3]).toBe('actief');
    for (const title of ['Bekijk', 'Export CSV', 'Export JSON', 'Verwijder']) {
      expect(within(sessionRow('Meterkast')).getByRole('button', { name: title })).toHaveAttribute('title', title);
    }
    expect(within(sessionRow('Meterkast')).queryByRole('button', { name: 'Stop Logging' })).not.toBeInTheDocument();
  });

  it('shows "Geen opgeslagen sessies", and in demo mode the empty table and the demo example', async () => {
    await renderLogger();
    expect(screen.getByText('Geen opgeslagen sessies')).toBeInTheDocument();
    act(() => useDemoStore.getState().toggle());
    expect(screen.queryByText('Geen opgeslagen sessies')).not.toBeInTheDocument();
    expect(screen.getByRole('columnheader', { name: 'Naam' })).toBeInTheDocument();
    expect(figuresLine()).toMatch(/^Sessie: SDM72D-M Log {2}Records: 500 {2}Min: \d+\.\d {2}Max: \d+\.\d {2}Gem: \d+\.\d$/);
    expect(screen.getByText('500 records — 30 min')).toBeInTheDocument();
    expect(document.querySelectorAll('.recharts-line')).toHaveLength(2);
  });

  it('stops a recording the view no longer knows from its row', async () => {
    sessions = [storedSession({ id: 'old', name: 'Nog bezig', end_time: null })];
    const { user } = await renderLogger();
    await user.click(within(sessionRow('Nog bezig')).getByRole('button', { name: 'Stop Logging' }));
    await settle();
    expect(callsOf('stop_logging').map((call) => call.args)).toEqual([{ sessionId: 'old' }]);
    expect(within(sessionRow('Nog bezig')).queryByRole('button', { name: 'Stop Logging' })).not.toBeInTheDocument();
  });

  it('deletes a session at once and reloads the list; the session being recorded is stopped first', async () => {
    sessions = [storedSession({ id: 'done', name: 'Klaar' })];
    const { user } = await renderLogger();
    await user.click(within(sessionRow('Klaar')).getByRole('button', { name: 'Verwijder' }));
    await settle();
    expect(callsOf('delete_log_session').map((call) => call.args)).toEqual([{ sessionId: 'done' }]);
    expect(callsOf('stop_logging')).toHaveLength(0);
    expect(screen.getByText('Geen opgeslagen sessies')).toBeInTheDocument();

    await startRecording(user);
    sessions = [storedSession({ id: 'sess-1', name: 'Lopend', end_time: null })];
    await user.click(screen.getByRole('button', { name: 'Stop Logging' }));
    await settle();
    await startRecording(user);
    await user.click(within(sessionRow('Lopend')).getByRole('button', { name: 'Verwijder' }));
    await settle();
    const order = ipc.calls.map((call) => call.command).filter((command) => /stop_logging|delete_log_session/.test(command));
    expect(order.slice(-2)).toEqual(['stop_logging', 'delete_log_session']);
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeInTheDocument();
  });

  it('exports through the prompt with the proposed path, and sends nothing when it is cancelled or emptied', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    sessions = [storedSession({})];
    const prompt = vi.spyOn(window, 'prompt');
    const { user } = await renderLogger();

    prompt.mockReturnValueOnce(null).mockReturnValueOnce('');
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    await user.click(screen.getByRole('button', { name: 'Export JSON' }));
    expect(prompt.mock.calls).toEqual([
      ['Bestandspad voor export:', 'log_export_aaaabbbb.csv'],
      ['Bestandspad voor export:', 'log_export_aaaabbbb.json'],
    ]);
    expect(callsOf('export_log')).toHaveLength(0);

    prompt.mockReturnValueOnce('/tmp/meter.json');
    await user.click(screen.getByRole('button', { name: 'Export JSON' }));
    await settle();
    expect(callsOf('export_log').map((call) => call.args)).toEqual([
      { sessionId: 'aaaabbbb-0000-4000-8000-000000000001', format: 'json', path: '/tmp/meter.json' },
    ]);

    ipc.handle('export_log', () => {
      throw 'Write error: Permission denied';
    });
    prompt.mockReturnValueOnce('/root/x.csv');
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    await settle();
    expect(errors).toHaveBeenCalledWith('Export failed:', 'Write error: Permission denied');
  });
});

describe('LoggerView session screen', () => {
  const row = (index: number, label: string, interpreted_value: number | null, raw_value = 0x4366): LogDataPoint => ({
    timestamp: started + Math.floor(index / 2) * 1000,
    address: label === 'Frequency' ? 70 : 0,
    fc: 4,
    raw_value,
    interpreted_value,
    label,
  });

  it('shows the chart, the statistics of all rows and the first 2,000 rows with a note', async () => {
    sessions = [storedSession({})];
    history = Array.from({ length: 2500 }, (_, index) =>
      index % 2 === 0 ? row(index, 'Voltage L1', index % 4 === 0 ? 230 : 232) : row(index, 'Frequency', 50.016),
    );
    history[3] = row(3, 'Frequency', null);
    let answer: (() => void) | undefined;
    ipc.handle('get_log_data', () => new Promise((resolve) => (answer = () => resolve(history))));
    const { user } = await renderLogger();
    await user.click(screen.getByRole('button', { name: 'Bekijk' }));
    await settle();
    expect(callsOf('get_log_data').map((call) => call.args)).toEqual([
      { sessionId: 'aaaabbbb-0000-4000-8000-000000000001', limit: 50000 },
    ]);
    expect(screen.getByRole('img', { name: 'laden' })).toBeInTheDocument();
    answer!();
    await settle();

    expect(screen.getByRole('heading', { name: 'Meterkast' })).toBeInTheDocument();
    expect(screen.getByText('03-11-2025 14:05:09 | 2500 records')).toBeInTheDocument();
    expect(document.querySelectorAll('.recharts-line')).toHaveLength(2);
    const tile = (label: string) =>
      [...screen.getByRole('heading', { name: 'Statistieken' }).parentElement!.querySelectorAll('.rounded-lg')]
        .find((element) => element.firstChild?.textContent === label)!.textContent;
    expect(tile('Voltage L1')).toBe('Voltage L1Min: 230.0Max: 232.0Gem: 231.00SD: 1.00');
    expect(tile('Frequency')).toBe('FrequencyMin: 50.0Max: 50.0Gem: 50.02SD: 0.00');

    // The table holds the first 2,000 rows and draws those in sight.
    const table = screen.getByRole('table');
    expect(table).toHaveAttribute('aria-rowcount', '2001');
    const rows = within(table).getAllByRole('row');
    expect(rows.slice(0, 5).map((element) => [...element.children].map((cell) => cell.textContent))).toEqual([
      ['Tijd', 'Adres', 'FC', 'Label', 'Raw', 'Waarde'],
      ['14:05:09', '0', 'FC04', 'Voltage L1', '0x4366', '230.00'],
      ['14:05:09', '70', 'FC04', 'Frequency', '0x4366', '50.02'],
      ['14:05:10', '0', 'FC04', 'Voltage L1', '0x4366', '232.00'],
      ['14:05:10', '70', 'FC04', 'Frequency', '0x4366', '—'],
    ]);
    expect(screen.getByText('Eerste 2000 van 2500 records getoond')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Terug' }));
    expect(screen.getByRole('button', { name: 'Start Logging' })).toBeInTheDocument();
  });

  it('shows no note up to 2,000 rows, and an empty screen when the rows cannot be read', async () => {
    sessions = [storedSession({ id: 'x', name: 'Klein' })];
    history = [row(0, 'Voltage L1', 230)];
    const { user } = await renderLogger();
    await user.click(screen.getByRole('button', { name: 'Bekijk' }));
    await settle();
    expect(screen.getByText('03-11-2025 14:05:09 | 1 records')).toBeInTheDocument();
    expect(screen.queryByText(/^Eerste/)).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Terug' }));

    ipc.handle('get_log_data', () => {
      throw 'DB error: locked';
    });
    await user.click(screen.getByRole('button', { name: 'Bekijk' }));
    await settle();
    expect(screen.getByText('03-11-2025 14:05:09 | 0 records')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Statistieken' })).toBeInTheDocument();
  });

  it('keeps recording while a stored session is viewed and shows the live points again on return', async () => {
    sessions = [storedSession({})];
    const { user } = await renderLogger();
    await startRecording(user);
    await user.click(screen.getByRole('button', { name: 'Bekijk' }));
    await settle();
    emit(point('Voltage L1', 230, started), point('Voltage L1', 231, started + 1000));
    await nextFrame();
    await user.click(screen.getByRole('button', { name: 'Terug' }));
    expect(figuresLine()).toBe('Sessie: Log  Records: 2  Min: 230.00  Max: 231.00  Gem: 230.50');
  });
});
