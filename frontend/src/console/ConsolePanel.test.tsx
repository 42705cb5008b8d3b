import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { buildRequestParts, partsToText } from '../stores/consoleFrames';
import { useConnectionStore, type ConsoleDirection } from '../stores/connectionStore';
import { useDemoStore } from '../stores/demoStore';
import { ConsolePanel } from './ConsolePanel';

function Shell() {
  const [open, setOpen] = useState(true);
  const [height, setHeight] = useState(200);
  return (
    <ConsolePanel isOpen={open} height={height} onToggle={() => setOpen((was) => !was)} onHeightChange={setHeight} />
  );
}

function add(direction: ConsoleDirection, message: string, description?: string) {
  act(() => useConnectionStore.getState().addConsoleEntry(direction, message, description));
}

const rows = () => within(screen.getByRole('list')).getAllByRole('listitem');
const rowTexts = () => (screen.queryByRole('list') ? rows().map((row) => row.textContent) : []);
const panel = () => screen.getByRole('region', { name: 'Console' });

beforeEach(() => {
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
});

function addTraffic() {
  add('INFO', 'Connecting to 127.0.0.1:502 (Slave ID: 1)...');
  const request = buildRequestParts(1, 3, 0, 10, true);
  act(() =>
    useConnectionStore
      .getState()
      .addConsoleEntry('TX', partsToText(request), 'Read 10 Holding Registers from address 0', request),
  );
  add('RX', '01 03 04 43 66 33 33 5B 4D', '2 registers received');
  add('ERROR', 'Modbus exception: Illegal data address');
}

describe('ConsolePanel', () => {
  it('reads the empty text and zero counters without entries', () => {
    render(<Shell />);
    expect(screen.getByText('Raw Modbus frames verschijnen hier...')).toBeInTheDocument();
    expect(screen.getByText('TX: 0')).toBeInTheDocument();
    expect(screen.getByText('RX: 0')).toBeInTheDocument();
    expect(screen.getByText('Errors: 0')).toHaveClass('text-neutral-500');
  });

  it('shows every entry newest first with its parts and description', () => {
    render(<Shell />);
    addTraffic();
    expect(rowTexts()).toEqual([
      expect.stringMatching(/^\d\d:\d\d:\d\d\.\d{3}ERRORModbus exception: Illegal data address$/),
      expect.stringMatching(/RX01 03 04 43 66 33 33 5B 4D— 2 registers received$/),
      expect.stringMatching(/TX01 03 00 00 00 0A C5 CD— Read 10 Holding Registers from address 0$/),
      expect.stringMatching(/INFOConnecting to 127\.0\.0\.1:502 \(Slave ID: 1\)\.\.\.$/),
    ]);
    expect(within(rows()[2]).getByText('C5 CD')).toHaveStyle({ color: '#FB923C' });
    expect(screen.getByText('TX: 1')).toBeInTheDocument();
    expect(screen.getByText('RX: 1')).toBeInTheDocument();
    expect(screen.getByText('Errors: 1')).toHaveClass('text-red-400');
  });

  it.each([
    ['Fouten', ['ERROR']],
    ['TX', ['TX']],
    ['RX', ['RX']],
    ['Alle', ['ERROR', 'RX', 'TX', 'INFO']],
  ])('filter %s keeps %j', async (label, directions) => {
    const user = userEvent.setup();
    render(<Shell />);
    addTraffic();
    await user.click(screen.getByRole('button', { name: 'TX' }));
    await user.click(screen.getByRole('button', { name: label }));
    expect(screen.getByRole('button', { name: label })).toHaveAttribute('aria-pressed', 'true');
    expect(rows().map((row) => row.children[1].textContent)).toEqual(directions);
    expect(screen.getByText('Errors: 1')).toBeInTheDocument();
  });

  it('searches the message in any case, not the description', async () => {
    const user = userEvent.setup();
    render(<Shell />);
    addTraffic();
    const search = screen.getByPlaceholderText('Zoek hex...');
    await user.type(search, ' 0a ');
    expect(rowTexts()).toEqual([expect.stringContaining('01 03 00 00 00 0A C5 CD')]);
    expect(screen.getByText('RX: 1')).toBeInTheDocument();

    await user.clear(search);
    await user.type(search, 'registers received');
    expect(screen.queryByRole('list')).not.toBeInTheDocument();
    expect(screen.getByText('Geen resultaten voor dit filter')).toBeInTheDocument();
  });

  it('keeps a paused copy through new entries and a clear, and shows the live list again on resume', async () => {
    const user = userEvent.setup();
    render(<Shell />);
    add('TX', 'first');
    await user.click(screen.getByRole('button', { name: 'Pauzeer' }));
    add('RX', 'second');
    expect(rowTexts()).toEqual([expect.stringContaining('first')]);
    expect(screen.getByText('RX: 0')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Wis console' }));
    expect(rowTexts()).toEqual([expect.stringContaining('first')]);

    await user.click(screen.getByRole('button', { name: 'Hervat' }));
    expect(screen.getByText('Raw Modbus frames verschijnen hier...')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Pauzeer' })).toBeInTheDocument();
  });

  it('copies the filtered entries in the order shown', async () => {
    const user = userEvent.setup();
    render(<Shell />);
    addTraffic();
    add('TX', '01 06 00 01 00 2A');
    await user.click(screen.getByRole('button', { name: 'TX' }));
    await user.click(screen.getByRole('button', { name: 'Kopieer alles' }));
    const [newest, older] = useConnectionStore.getState().consoleEntries.filter((entry) => entry.direction === 'TX');
    expect(await navigator.clipboard.readText()).toBe(
      `[${newest.timestamp}] TX: 01 06 00 01 00 2A\n` +
        `[${older.timestamp}] TX: 01 03 00 00 00 0A C5 CD — Read 10 Holding Registers from address 0`,
    );
  });

  it('shows the demo entries first while demo mode is on', async () => {
    render(<Shell />);
    add('INFO', 'live entry');
    act(() => useDemoStore.getState().toggle());
    const texts = rowTexts();
    expect(texts).toHaveLength(29);
    expect(texts[0]).toMatch(/^\d\d:\d\d:\d\dTX01 03 00 00 00 02 XX XX— Read 2 registers from address 0$/);
    expect(texts[27]).toContain('Timeout: geen antwoord van slave 10 binnen 1000ms');
    expect(texts[28]).toContain('live entry');
    expect(screen.getByText('Errors: 2')).toBeInTheDocument();

    act(() => useDemoStore.getState().toggle());
    expect(rowTexts()).toEqual([expect.stringContaining('live entry')]);
  });

  it.each([
    ['up a little', 550, 250],
    ['far up, to half the window', -2000, window.innerHeight / 2],
    ['far down, to 100 px', 2000, 100],
  ])('resizes when its edge is dragged %s', async (_case, toY, height) => {
    const user = userEvent.setup();
    render(<Shell />);
    await user.pointer([
      { keys: '[MouseLeft>]', target: screen.getByRole('separator'), coords: { clientY: 600 } },
      { coords: { clientY: toY } },
      { keys: '[/MouseLeft]' },
    ]);
    expect(panel()).toHaveStyle({ height: `${height}px` });
    await user.pointer({ target: panel(), coords: { clientY: 0 } });
    expect(panel()).toHaveStyle({ height: `${height}px` });
  });

  it('keeps its height within half the window when the window shrinks, as a drag does', async () => {
    const user = userEvent.setup();
    render(<Shell />);
    await user.pointer([
      { keys: '[MouseLeft>]', target: screen.getByRole('separator'), coords: { clientY: 600 } },
      { coords: { clientY: 300 } },
      { keys: '[/MouseLeft]' },
    ]);
    expect(panel()).toHaveStyle({ height: '384px' });
    vi.stubGlobal('innerHeight', 600);
    act(() => window.dispatchEvent(new Event('resize')));
    expect(panel()).toHaveStyle({ height: '300px' });
    vi.stubGlobal('innerHeight', 900);
    act(() => window.dispatchEvent(new Event('resize')));
    expect(panel()).toHaveStyle({ height: '300px' });
  });

  it('closes to its header row and opens again at the same height', async () => {
    const user = userEvent.setup();
    render(<Shell />);
    add('TX', 'first');
    await user.click(screen.getByRole('button', { name: 'Console' }));
    expect(panel()).toHaveStyle({ height: '36px' });
    expect(screen.queryByPlaceholderText('Zoek hex...')).not.toBeInTheDocument();
    expect(screen.queryByRole('list')).not.toBeInTheDocument();
    expect(screen.queryByRole('separator')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Console' }));
    expect(panel()).toHaveStyle({ height: '200px' });
    expect(rowTexts()).toHaveLength(1);
  });
});
