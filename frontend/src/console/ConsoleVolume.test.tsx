import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it } from 'vitest';
import { useConnectionStore } from '../stores/connectionStore';
import { useDemoStore } from '../stores/demoStore';
import { installFakeIpc } from '../test/fakeIpc';
import { ConsolePanel } from './ConsolePanel';

beforeEach(() => {
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
});

// Far more entries than the page draws between two frames (all within one act), while the panel shows a
// filtered list.
it('keeps the newest 500 entries and counts them right when 2,000 reads go through at once', async () => {
  installFakeIpc({ read_registers: (args: { startAddress: number }) => [args.startAddress, 7] });
  render(<ConsolePanel isOpen height={400} onToggle={() => {}} onHeightChange={() => {}} />);
  await userEvent.type(screen.getByPlaceholderText('Zoek hex...'), '01 03');

  await act(async () => {
    const { readRegisters } = useConnectionStore.getState();
    for (let read = 0; read < 2000; read++) await readRegisters(3, read % 250, 2);
  });

  const entries = useConnectionStore.getState().consoleEntries;
  expect(entries.map((entry) => entry.id)).toEqual(Array.from({ length: 500 }, (_, index) => 4000 - index));
  const rows = within(screen.getByRole('list')).getAllByRole('listitem');
  expect(rows).toHaveLength(500);
  expect(rows.map((row) => row.querySelector('span:nth-child(2)')?.textContent)).toEqual(
    entries.map((entry) => entry.direction),
  );
  expect(rows[0]).toHaveTextContent(entries[0].message);
  expect(screen.getByText('TX: 250')).toBeInTheDocument();
  expect(screen.getByText('RX: 250')).toBeInTheDocument();
  expect(screen.getByText('Errors: 0')).toBeInTheDocument();
});
