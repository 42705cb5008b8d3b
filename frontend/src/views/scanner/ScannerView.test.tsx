import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import type { ScanProgress, ScanResult } from '../../types';
import { ScannerView } from './ScannerView';

let ipc: FakeIpc;
// The scan's answer: the test ends the scan when it chooses.
let finishScan: (failure?: string) => void;
let listenersAtScan: Record<string, number> | null;

const scanEvents = ['scan_progress', 'scan_result', 'scan_error', 'scan_complete'];

beforeEach(() => {
  useFakeTimers();
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  listenersAtScan = null;
  ipc = installFakeIpc({
    scan_registers: () => {
      listenersAtScan = Object.fromEntries(scanEvents.map((event) => [event, ipc.listeners(event)]));
      return new Promise((resolve, reject) => {
        finishScan = (failure) => (failure === undefined ? resolve(null) : reject(failure));
      });
    },
    stop_register_scan: () => null,
  });
});

const connect = (connectionType: 'tcp' | 'rtu' | 'ascii' = 'tcp') =>
  act(() => useConnectionStore.setState({ status: 'connected', connectionType }));
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const nextFrame = () => act(() => vi.advanceTimersByTimeAsync(20));
const result = (function_code: number, address: number, value: number, data_type_hint = 'UInt16'): ScanResult => ({
  function_code,
  address,
  value,
  data_type_hint,
});
const progress = (function_code: number, scanned: number, total: number, found_count: number): ScanProgress => ({
  function_code,
  scanned,
  total,
  percent: (scanned / total) * 100,
  found_count,
});

async function renderScanner() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  const view = render(<ScannerView />);
  await settle();
  return { user, ...view };
}

type User = Awaited<ReturnType<typeof renderScanner>>['user'];

async function startScan(user: User) {
  await user.click(screen.getByRole('button', { name: 'Start Scan' }));
  await settle();
}

async function endScan(failure?: string) {
  finishScan(failure);
  await settle();
}

/** Delivers events as one batch from the backend, then lets a frame pass. */
async function deliver(events: [string, unknown][]) {
  act(() => events.forEach(([event, payload]) => ipc.emit(event, payload)));
  await nextFrame();
}

const scanCall = () => ipc.calls.find((call) => call.command === 'scan_registers')?.args;
const checkbox = (label: string) => screen.getByRole<HTMLInputElement>('checkbox', { name: label });
/** The rows drawn, in the table's order, as their cells' texts. */
const tableRows = () =>
  screen
    .queryAllByRole('row')
    .sort((a, b) => Number(a.getAttribute('aria-rowindex')) - Number(b.getAttribute('aria-rowindex')))
    .map((row) => within(row).queryAllByRole('cell').map((cell) => cell.textContent))
    .filter((cells) => cells.length === 7);

describe('ScannerView availability', () => {
  it('asks for a link while there is none and demo mode is off, and keeps its state meanwhile', async () => {
    const { user } = await renderScanner();
    expect(screen.getByText('Maak eerst verbinding via het Connect tabblad')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Start Scan' })).not.toBeInTheDocument();
    connect();
    await user.click(checkbox('FC01 — Read Coils'));
    act(() => useConnectionStore.setState({ status: 'disconnected' }));
    expect(screen.queryByRole('checkbox')).not.toBeInTheDocument();
    connect();
    expect(checkbox('FC01 — Read Coils')).toBeChecked();
  });
});

describe('ScannerView controls', () => {
  beforeEach(() => connect());

  it('starts with codes 3 and 4, the range 0–999, batch 100 and an estimate over tcp of ~1s', async () => {
    await renderScanner();
    const labels = [
      'FC01 — Read Coils',
      'FC02 — Read Discrete Inputs',
      'FC03 — Read Holding Registers',
      'FC04 — Read Input Registers',
    ];
    expect(labels.map((label) => checkbox(label).checked)).toEqual([false, false, true, true]);
    expect(screen.getByRole('textbox', { name: 'Start' })).toHaveValue('0');
    expect(screen.getByRole('textbox', { name: 'Eind' })).toHaveValue('999');
    expect(screen.getByLabelText('Batch')).toHaveValue('100');
    expect(within(screen.getByLabelText('Batch')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      '10',
      '25',
      '50',
      '100',
      '125',
    ]);
    expect(screen.getByText('Geschatte scantijd: ~1s')).toBeInTheDocument();
    expect(screen.getByText('Selecteer function codes en klik "Start Scan"')).toBeInTheDocument();
  });

  it.each([
    ['tcp', undefined, '100', 'Geschatte scantijd: ~1s'],
    ['rtu', undefined, '100', 'Geschatte scantijd: ~3s'],
    ['rtu', 'Alles', '125', 'Geschatte scantijd: ~3 minuten'],
    ['tcp', 'Alles', '125', 'Geschatte scantijd: ~32s'],
    ['ascii', 'Eerste 10.000', '10', 'Geschatte scantijd: ~4 minuten'],
  ] as const)('estimates over %s with the preset %s and batch %s: %s', async (link, preset, batch, text) => {
    connect(link);
    const { user } = await renderScanner();
    if (preset) await user.click(screen.getByRole('button', { name: preset }));
    await user.selectOptions(screen.getByLabelText('Batch'), batch);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('sets both range texts from a preset', async () => {
    const { user } = await renderScanner();
    await user.click(screen.getByRole('button', { name: 'Eerste 10.000' }));
    expect(screen.getByRole('textbox', { name: 'Start' })).toHaveValue('0');
    expect(screen.getByRole('textbox', { name: 'Eind' })).toHaveValue('9999');
  });

  it('disables the start and hides the estimate without a code', async () => {
    const { user } = await renderScanner();
    await user.click(checkbox('FC03 — Read Holding Registers'));
    await user.click(checkbox('FC04 — Read Input Registers'));
    expect(screen.getByRole('button', { name: 'Start Scan' })).toBeDisabled();
    expect(screen.queryByText(/Geschatte scantijd/)).not.toBeInTheDocument();
  });

  it('hides the estimate while the range is not numbers, and shows it again once it is', async () => {
    const { user } = await renderScanner();
    const end = screen.getByRole('textbox', { name: 'Eind' });
    await user.type(end, 'x');
    expect(screen.queryByText(/Geschatte scantijd/)).not.toBeInTheDocument();
    expect(screen.queryByText(/NaN/)).not.toBeInTheDocument();
    await user.type(end, '{Backspace}');
    expect(screen.getByText('Geschatte scantijd: ~1s')).toBeInTheDocument();
  });

  it('sends the codes ticked as 4, 1, 3 in ascending order, with the range and batch as typed', async () => {
    const { user } = await renderScanner();
    await user.click(checkbox('FC03 — Read Holding Registers'));
    await user.click(checkbox('FC04 — Read Input Registers'));
    for (const label of ['FC04 — Read Input Registers', 'FC01 — Read Coils', 'FC03 — Read Holding Registers']) {
      await user.click(checkbox(label));
    }
    await user.clear(screen.getByRole('textbox', { name: 'Start' }));
    await user.type(screen.getByRole('textbox', { name: 'Start' }), ' 12 ');
    await user.clear(screen.getByRole('textbox', { name: 'Eind' }));
    await user.type(screen.getByRole('textbox', { name: 'Eind' }), 'abc');
    await user.selectOptions(screen.getByLabelText('Batch'), '25');
    await startScan(user);
    expect(scanCall()).toEqual({ functionCodes: [1, 3, 4], startAddress: 12, endAddress: null, batchSize: 25 });
  });
});

describe('ScannerView scanning', () => {
  beforeEach(() => connect());

  it('subscribes to all four events before the scan is sent, and ends them when it answers', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    expect(listenersAtScan).toEqual({ scan_progress: 1, scan_result: 1, scan_error: 1, scan_complete: 1 });
    expect(screen.getByRole('button', { name: 'Stop' })).toBeInTheDocument();
    expect(checkbox('FC03 — Read Holding Registers')).toBeDisabled();
    expect(screen.getByRole('textbox', { name: 'Start' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Alles' })).toBeDisabled();
    expect(screen.getByLabelText('Batch')).toBeDisabled();
    expect(screen.queryByText(/Geschatte scantijd/)).not.toBeInTheDocument();
    await endScan();
    expect(scanEvents.map((event) => ipc.listeners(event))).toEqual([0, 0, 0, 0]);
    expect(screen.getByRole('button', { name: 'Start Scan' })).toBeEnabled();
  });

  it('shows the progress of each code, the results of one batch at once, and keeps them after the scan', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    await deliver([
      ['scan_result', result(3, 0, 0, 'Zero')],
      ['scan_result', result(3, 1, 0x4142, 'ASCII?')],
      ['scan_progress', progress(3, 100, 1000, 2)],
      ['scan_result', result(3, 100, 9)],
      ['scan_progress', progress(3, 125, 1000, 3)],
      ['scan_progress', progress(4, 10000, 80000, 0)],
      ['scan_complete', { function_code: 3, total_found: 3 }],
    ]);
    expect(screen.getByText('FC03: 125 / 1,000 (13%) — 3 registers gevonden')).toBeInTheDocument();
    expect(screen.getByText('FC04: 10,000 / 80,000 (13%) — 0 registers gevonden')).toBeInTheDocument();
    expect(tableRows()).toHaveLength(3);
    expect(screen.getByText('3')).toHaveClass('text-3xl');
    await endScan();
    expect(tableRows()).toHaveLength(3);
    expect(screen.getByText('FC03: 125 / 1,000 (13%) — 3 registers gevonden')).toBeInTheDocument();
  });

  it('applies a large batch in one frame, and takes events that arrive just before the answer', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    act(() => {
      for (let address = 0; address < 5000; address++) ipc.emit('scan_result', result(4, address, address));
      ipc.emit('scan_progress', progress(4, 5000, 65536, 5000));
    });
    expect(screen.queryByText('5,000')).not.toBeInTheDocument();
    await nextFrame();
    expect(screen.getByText('5,000')).toBeInTheDocument();
    act(() => ipc.emit('scan_result', result(4, 5000, 1)));
    await endScan();
    expect(screen.getByText('5,001')).toBeInTheDocument();
  });

  it('stops through the backend and returns to idle only when the scan answers', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    await user.click(screen.getByRole('button', { name: 'Stop' }));
    await settle();
    expect(ipc.calls.map((call) => call.command)).toEqual(['scan_registers', 'stop_register_scan']);
    expect(screen.getByRole('button', { name: 'Stop' })).toBeInTheDocument();
    await endScan();
    expect(screen.getByRole('button', { name: 'Start Scan' })).toBeInTheDocument();
    expect(checkbox('FC03 — Read Holding Registers')).toBeEnabled();
  });

  it('swallows a failed scan and keeps what arrived', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    await deliver([['scan_result', result(3, 4, 4)]]);
    await endScan('Connection not found');
    expect(screen.getByRole('button', { name: 'Start Scan' })).toBeEnabled();
    expect(tableRows()).toHaveLength(1);
    expect(screen.queryByText('Connection not found')).not.toBeInTheDocument();
    expect(scanEvents.map((event) => ipc.listeners(event))).toEqual([0, 0, 0, 0]);
  });

  it('clears the last scan when a new one starts', async () => {
    const { user } = await renderScanner();
    await startScan(user);
    await deliver([['scan_result', result(3, 4, 4)], ['scan_progress', progress(3, 1, 1, 1)]]);
    await endScan();
    await startScan(user);
    expect(screen.queryAllByRole('row')).toHaveLength(0);
    expect(screen.queryByText(/registers gevonden/)).not.toBeInTheDocument();
  });

  it('shows an empty idle view after leaving the tab during a scan; the old scan reaches it no more', async () => {
    const { user, unmount } = await renderScanner();
    await startScan(user);
    await deliver([['scan_result', result(3, 4, 4)]]);
    unmount();
    expect(scanEvents.map((event) => ipc.listeners(event))).toEqual([0, 0, 0, 0]);
    await renderScanner();
    expect(screen.getByText('Selecteer function codes en klik "Start Scan"')).toBeInTheDocument();
    await endScan();
    expect(screen.getByRole('button', { name: 'Start Scan' })).toBeEnabled();
    expect(screen.queryAllByRole('row')).toHaveLength(0);
  });
});

describe('ScannerView results', () => {
  beforeEach(() => connect());

  async function scanWith(results: ScanResult[]) {
    const { user } = await renderScanner();
    await startScan(user);
    await deliver(results.map((payload) => ['scan_result', payload]));
    await endScan();
    return user;
  }

  it('shows a row per result with the data-model number of its code', async () => {
    await scanWith([result(3, 0, 0, 'Zero'), result(4, 0, 0x4142, 'ASCII?'), result(2, 5, 1), result(1, 0, 1)]);
    expect(tableRows()).toEqual([
      ['FC03', '0x0000', '40001', '0x0000', '0', 'Zero', '—'],
      ['FC04', '0x0000', '30001', '0x4142', '16706', 'ASCII?', '—'],
      ['FC01', '0x0000', '1', '0x0001', '1', 'UInt16', '—'],
      ['FC02', '0x0005', '10006', '0x0001', '1', 'UInt16', '—'],
    ]);
    expect(within(screen.getByRole('table')).getByText('ASCII?')).toHaveClass('text-[#EAB308]');
  });

  it('decodes a float pair in its first row and shades the second register of a pair', async () => {
    await scanWith([
      result(3, 10, 0x41a0, 'Float32?'),
      result(3, 11, 0x0000, 'Zero'),
      result(3, 20, 0x4366, 'Float32?'),
      result(3, 21, 0x4366, 'Float32?'),
    ]);
    expect(tableRows().map((cells) => cells[6])).toEqual(['20.0 (ABCD)', '—', '230.3 (ABCD)', '—']);
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.map((row) => row.classList.contains('bg-black/30'))).toEqual([false, false, false, true]);
    expect(within(rows[0]).getByText('Float32?')).toHaveClass('text-[#22C55E]');
  });

  it('sorts by a header, reverses on a second click, and keeps equal values in order of arrival', async () => {
    const user = await scanWith([result(3, 0, 5), result(3, 1, 2), result(4, 0, 5), result(4, 1, 9)]);
    expect(screen.getByRole('columnheader', { name: 'P. Addr ▲' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Waarde' }));
    expect(tableRows().map((cells) => [cells[0], cells[4]])).toEqual([
      ['FC03', '2'],
      ['FC03', '5'],
      ['FC04', '5'],
      ['FC04', '9'],
    ]);
    await user.click(screen.getByRole('button', { name: 'Waarde ▲' }));
    expect(screen.getByRole('columnheader', { name: 'Waarde ▼' })).toBeInTheDocument();
    expect(tableRows().map((cells) => [cells[0], cells[4]])).toEqual([
      ['FC04', '9'],
      ['FC03', '5'],
      ['FC04', '5'],
      ['FC03', '2'],
    ]);
    await user.click(screen.getByRole('button', { name: 'FC' }));
    expect(screen.getByRole('columnheader', { name: 'FC ▲' })).toBeInTheDocument();
    expect(tableRows().map((cells) => cells[1])).toEqual(['0x0000', '0x0001', '0x0000', '0x0001']);
  });

  it('filters by code, non-zero and type, and keeps the filters over the heat map', async () => {
    const user = await scanWith([
      result(3, 0, 0, 'Zero'),
      result(3, 1, 0x4366, 'Float32?'),
      result(4, 0, 7),
      result(4, 1, 0, 'Zero'),
    ]);
    await user.selectOptions(screen.getByLabelText('Function code filter'), 'FC04');
    expect(tableRows().map((cells) => cells[1])).toEqual(['0x0000', '0x0001']);
    await user.click(screen.getByRole('checkbox', { name: 'Non-zero' }));
    expect(tableRows().map((cells) => cells[4])).toEqual(['7']);
    await user.selectOptions(screen.getByLabelText('Function code filter'), 'Alle FC');
    await user.selectOptions(screen.getByLabelText('Type filter'), 'Float32?');
    expect(tableRows().map((cells) => cells[5])).toEqual(['Float32?']);

    await user.click(screen.getByRole('button', { name: 'Heatmap' }));
    expect(screen.queryByLabelText('Type filter')).not.toBeInTheDocument();
    expect(screen.getByLabelText('Heatmap')).toHaveAttribute('width', '512');
    for (const label of ['Niet gescand', 'Waarde 0', 'Non-zero', 'Exception']) {
      expect(screen.getByText(label)).toBeInTheDocument();
    }
    await user.click(screen.getByRole('button', { name: 'Tabel' }));
    expect(screen.getByLabelText('Type filter')).toHaveValue('Float32?');
    expect(tableRows()).toHaveLength(1);
  });

  it('draws only the rows in sight of a long list, and others as it scrolls', async () => {
    await scanWith(Array.from({ length: 2000 }, (_, address) => result(3, address, address)));
    const drawn = tableRows();
    expect(drawn.length).toBeGreaterThan(10);
    expect(drawn.length).toBeLessThan(40);
    expect(drawn[0][4]).toBe('0');
    const area = screen.getByRole('table');
    act(() => {
      area.scrollTop = 28 * 1500;
      area.dispatchEvent(new Event('scroll'));
    });
    await nextFrame();
    const values = tableRows().map((cells) => Number(cells[4]));
    expect(values).toContain(1500);
    expect(values).not.toContain(0);
  });
});

describe('ScannerView demo mode', () => {
  it('is usable without a link and shows the demo results at once; the hint filter finds none of them', async () => {
    act(() => useDemoStore.setState({ active: true }));
    const { user } = await renderScanner();
    expect(screen.getByText('Geschatte scantijd: ~1s')).toBeInTheDocument();
    // All 21 demo results are in the table (a header row besides), whatever number of them is drawn.
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '22');
    const rows = tableRows();
    expect(rows.slice(0, 2).map((cells) => [cells[0], cells[1], cells[2], cells[5]])).toEqual([
      ['FC04', '0x0000', '30001', 'Float32 (high)'],
      ['FC04', '0x0001', '30002', 'Float32 (low)'],
    ]);
    expect(screen.queryByText(/registers gevonden/)).not.toBeInTheDocument();
    for (const hint of ['Float32?', 'ASCII?', 'UInt16', 'Zero']) {
      await user.selectOptions(screen.getByLabelText('Type filter'), hint);
      expect(tableRows()).toHaveLength(0);
    }
  });

  it('clears the demo results for a scan that fails without a link, until demo mode is switched', async () => {
    ipc.handle('scan_registers', () => {
      throw 'No active connection';
    });
    act(() => useDemoStore.setState({ active: true }));
    const { user } = await renderScanner();
    await startScan(user);
    expect(screen.getByText('Selecteer function codes en klik "Start Scan"')).toBeInTheDocument();
    act(() => useDemoStore.setState({ active: false }));
    act(() => useDemoStore.setState({ active: true }));
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '22');
  });
});
