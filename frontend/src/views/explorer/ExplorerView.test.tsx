import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { useFakeTimers } from '../../test/fakeTimers';
import { ExplorerView } from './ExplorerView';

let ipc: FakeIpc;
let registers: (args: { functionCode: number; startAddress: number; count: number }) => unknown;

beforeEach(() => {
  useFakeTimers();
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  sessionStorage.clear();
  registers = ({ startAddress, count }) => Array.from({ length: count }, (_, i) => startAddress + i);
  ipc = installFakeIpc({
    read_registers: (args) => registers(args),
    write_single_coil: () => null,
    write_single_register: () => null,
    write_multiple_registers: () => null,
  });
});

function connect(fields: Partial<ReturnType<typeof useConnectionStore.getState>> = {}) {
  useConnectionStore.setState({ status: 'connected', connectionType: 'tcp', ip: '127.0.0.1', port: 1502, ...fields });
}

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const reads = () =>
  ipc.calls
    .filter((call) => call.command === 'read_registers')
    .map(({ args }) => [args.functionCode, args.startAddress, args.count]);
const writeCalls = () => ipc.calls.filter((call) => call.command.startsWith('write_'));
const writes = () => writeCalls().map(({ command, args }) => [command, args]);
const bodyRows = () => within(screen.getAllByRole('rowgroup')[1]).getAllByRole('row');
const cells = (row: HTMLElement) => within(row).getAllByRole('cell').map((cell) => cell.textContent);

async function renderExplorer() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<ExplorerView />);
  await settle();
  return user;
}

interface ReadFields {
  start?: string;
  count?: string;
  code?: string;
}

async function readWith(user: ReturnType<typeof userEvent.setup>, fields: ReadFields) {
  if (fields.code !== undefined) await user.selectOptions(screen.getByLabelText('Function Code'), fields.code);
  if (fields.start !== undefined) await user.clear(screen.getByLabelText('Start Adres'));
  if (fields.start) await user.type(screen.getByLabelText('Start Adres'), fields.start);
  if (fields.count !== undefined) await user.clear(screen.getByLabelText('Aantal'));
  if (fields.count) await user.type(screen.getByLabelText('Aantal'), fields.count);
  await user.click(screen.getByRole('button', { name: 'Read' }));
  await settle();
}

describe('ExplorerView while not connected', () => {
  it('shows only the notice and reads nothing, also under a handed-over template', async () => {
    sessionStorage.setItem('template_for_explorer', JSON.stringify({ registers: [{ address: 1, function_code: 3 }] }));
    await renderExplorer();
    expect(screen.getByRole('heading', { name: 'Explorer' })).toBeInTheDocument();
    expect(screen.getByText('Maak eerst een verbinding via het Connect tabblad')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Read' })).not.toBeInTheDocument();
    await elapse(5000);
    expect(ipc.calls).toEqual([]);
  });
});

describe('ExplorerView reads', () => {
  beforeEach(() => connect());

  it('starts with input registers from 0, ten of them, read once, and the hint to read', async () => {
    await renderExplorer();
    expect(screen.getByLabelText('Function Code')).toHaveDisplayValue('Read Input Registers (FC04)');
    expect(screen.getByLabelText('Start Adres')).toHaveValue('0');
    expect(screen.getByLabelText('Aantal')).toHaveValue('10');
    expect(screen.getByLabelText('Poll interval')).toHaveDisplayValue('Eenmalig');
    expect(screen.queryByRole('switch', { name: 'Auto-Poll' })).not.toBeInTheDocument();
    expect(screen.getByText('Klik "Read" om registers te lezen')).toBeInTheDocument();
    expect(reads()).toEqual([]);
  });

  it.each([
    ['0', 10],
    ['abc', 10],
    ['', 10],
    ['200', 125],
    ['-5', 1],
  ])('reads %j as a count of %i', async (count, sent) => {
    const user = await renderExplorer();
    await readWith(user, { count });
    expect(reads()).toEqual([[4, 0, sent]]);
  });

  it('reads an empty start from 0 and shows P: 0 and D: 1', async () => {
    const user = await renderExplorer();
    await user.clear(screen.getByLabelText('Start Adres'));
    expect(screen.getByText('P: 0')).toBeInTheDocument();
    expect(screen.getByText('D: 1')).toBeInTheDocument();
    await readWith(user, {});
    expect(reads()).toEqual([[4, 0, 10]]);
  });

  it('shows ten holding registers from 100 with data-model numbers plus one', async () => {
    const user = await renderExplorer();
    await readWith(user, { code: '3', start: '100' });
    expect(reads()).toEqual([[3, 100, 10]]);
    const rows = bodyRows();
    expect(rows).toHaveLength(10);
    expect(rows.map((row) => cells(row).slice(0, 3))).toEqual(
      Array.from({ length: 10 }, (_, i) => [String(i + 1), String(100 + i), String(101 + i)]),
    );
    expect(cells(rows[0]).slice(3, 6)).toEqual(['0x0064', '100', '100']);
    expect(screen.getByText('P: 100')).toBeInTheDocument();
    expect(screen.getByText('D: 101')).toBeInTheDocument();
  });

  it('shows one value with a dash for its float and no expand button', async () => {
    registers = () => [0xfffe];
    const user = await renderExplorer();
    await readWith(user, { count: '1' });
    const [row] = bodyRows();
    expect(cells(row)).toEqual(['1', '0', '1', '0xFFFE', '-2', '65534', '—', '']);
    expect(within(row).queryByRole('button')).not.toBeInTheDocument();
  });

  it('pairs every row with the next, each under its own detected order', async () => {
    registers = () => [0x4366, 0x6666, 0x4366, 0x0000, 0x0001];
    const user = await renderExplorer();
    await readWith(user, { count: '5' });
    // 0x6666 0x4366 is 230.4 word-swapped; 0x4366 0x0000 shows the subnormal of the word swap, not 230.0.
    expect(bodyRows().map((row) => cells(row)[6])).toEqual(['230.4', '230.4', '2.42e-41', '1.40e-45', '—']);
  });

  it('opens a row into the visualiser, marks the detected order, and keeps it open over reads', async () => {
    registers = () => [0x4366, 0x0000, 0x1234];
    const user = await renderExplorer();
    await readWith(user, { start: '10', count: '3' });
    await user.click(within(bodyRows()[0]).getByRole('button', { name: 'Byte Order' }));
    expect(screen.getByText('Register [0x4366] + [0x0000] — Adres 10 + 11')).toBeInTheDocument();
    const visualiser = screen.getAllByRole('table')[1];
    const orderRows = within(visualiser).getAllByRole('row').slice(1);
    expect(orderRows.map(cells)).toEqual([
      ['AB CD', '43 66 00 00', '230.0', '1130758144', '1130758144'],
      ['CD AB', '00 00 43 66', '2.42e-41', '17254', '17254'],
      ['BA DC', '66 43 00 00', '2.30e+23', '1715666944', '1715666944'],
      ['DC BA', '00 00 66 43', '3.67e-41', '26179', '26179'],
    ]);
    expect(orderRows.map((row) => within(row).queryByLabelText('Gedetecteerd') !== null)).toEqual([
      false,
      true,
      false,
      false,
    ]);
    expect(orderRows[1]).toHaveClass('text-green-400');

    await readWith(user, {});
    expect(screen.getByText('Register [0x4366] + [0x0000] — Adres 10 + 11')).toBeInTheDocument();
    await user.click(within(bodyRows()[0]).getByRole('button', { name: 'Byte Order' }));
    expect(screen.queryByText(/^Register \[/)).not.toBeInTheDocument();
  });

  it('marks ABCD for a pair of zeros and nothing for a pair that is NaN everywhere', async () => {
    registers = () => [0, 0, 0xffff, 0xffff];
    const user = await renderExplorer();
    await readWith(user, { count: '4' });
    await user.click(within(bodyRows()[2]).getByRole('button', { name: 'Byte Order' }));
    await user.click(within(bodyRows()[0]).getByRole('button', { name: 'Byte Order' }));
    const [zeros, nans] = screen.getAllByRole('table').slice(1);
    expect(within(zeros).getAllByLabelText('Gedetecteerd')).toHaveLength(1);
    expect(within(within(zeros).getAllByRole('row')[1]).getByLabelText('Gedetecteerd')).toBeInTheDocument();
    expect(within(nans).queryByLabelText('Gedetecteerd')).not.toBeInTheDocument();
    expect(within(within(nans).getAllByRole('row')[1]).getAllByRole('cell').map((cell) => cell.textContent)).toEqual([
      'AB CD',
      'FF FF FF FF',
      'NaN',
      '-1',
      '4294967295',
    ]);
  });

  it('shows a failed read in red and keeps the previous table; the next read clears the text', async () => {
    const user = await renderExplorer();
    await readWith(user, {});
    registers = () => {
      throw 'Modbus exception: IllegalDataAddress';
    };
    await readWith(user, {});
    expect(screen.getByText('Modbus exception: IllegalDataAddress')).toHaveClass('text-red-500');
    expect(bodyRows()).toHaveLength(10);
    registers = () => [1, 2];
    await readWith(user, {});
    expect(screen.queryByText('Modbus exception: IllegalDataAddress')).not.toBeInTheDocument();
    expect(bodyRows()).toHaveLength(2);
  });

  it('disables Read with a spinner while a read is outstanding', async () => {
    let answer: (values: number[]) => void = () => {};
    registers = () => new Promise((resolve) => (answer = resolve));
    const user = await renderExplorer();
    await user.click(screen.getByRole('button', { name: 'Read' }));
    expect(screen.getByRole('button', { name: 'Read' })).toBeDisabled();
    answer([7]);
    await settle();
    expect(screen.getByRole('button', { name: 'Read' })).toBeEnabled();
    expect(bodyRows()).toHaveLength(1);
  });
});

describe('ExplorerView auto-poll', () => {
  beforeEach(() => connect());

  async function startPolling(interval = '1s') {
    const user = await renderExplorer();
    await user.selectOptions(screen.getByLabelText('Poll interval'), interval);
    expect(reads()).toEqual([]);
    await user.click(screen.getByRole('switch', { name: 'Auto-Poll' }));
    await settle();
    return user;
  }

  it('reads at once when switched on and then every interval', async () => {
    await startPolling('2s');
    expect(reads()).toHaveLength(1);
    await elapse(1999);
    expect(reads()).toHaveLength(1);
    await elapse(1);
    expect(reads()).toHaveLength(2);
    await elapse(4000);
    expect(reads()).toHaveLength(4);
  });

  it('restarts with an immediate read on every change of the code, the start and the count', async () => {
    const user = await startPolling('1s');
    await elapse(600);
    await user.selectOptions(screen.getByLabelText('Function Code'), '3');
    await settle();
    expect(reads()).toEqual([
      [4, 0, 10],
      [3, 0, 10],
    ]);
    await user.type(screen.getByLabelText('Start Adres'), '5');
    await user.type(screen.getByLabelText('Aantal'), '0');
    await settle();
    expect(reads().slice(2)).toEqual([
      [3, 5, 10],
      [3, 5, 100],
    ]);
    // The timer counts from the last restart, not from the first start.
    await elapse(999);
    expect(reads()).toHaveLength(4);
    await elapse(1);
    expect(reads()).toHaveLength(5);
  });

  it('stops on "Eenmalig" but keeps the switch on, so an interval resumes at once', async () => {
    const user = await startPolling('1s');
    await user.selectOptions(screen.getByLabelText('Poll interval'), 'Eenmalig');
    expect(screen.queryByRole('switch', { name: 'Auto-Poll' })).not.toBeInTheDocument();
    await elapse(5000);
    expect(reads()).toHaveLength(1);
    await user.selectOptions(screen.getByLabelText('Poll interval'), '5s');
    await settle();
    expect(screen.getByRole('switch', { name: 'Auto-Poll' })).toBeChecked();
    expect(reads()).toHaveLength(2);
    await elapse(5000);
    expect(reads()).toHaveLength(3);
  });

  it('stops when switched off', async () => {
    const user = await startPolling('1s');
    await user.click(screen.getByRole('switch', { name: 'Auto-Poll' }));
    await elapse(5000);
    expect(reads()).toHaveLength(1);
  });

  it('pauses while the link is not connected and resumes at once with the last table', async () => {
    registers = () => [0x4366, 0x6666];
    await startPolling('1s');
    act(() => useConnectionStore.setState({ status: 'connecting' }));
    expect(screen.getByText('Maak eerst een verbinding via het Connect tabblad')).toBeInTheDocument();
    await elapse(5000);
    expect(reads()).toHaveLength(1);
    act(() => useConnectionStore.setState({ status: 'connected' }));
    await settle();
    expect(reads()).toHaveLength(2);
    expect(cells(bodyRows()[0])[6]).toBe('230.4');
    expect(screen.getByRole('switch', { name: 'Auto-Poll' })).toBeChecked();
  });

  it('stops when the view goes away', async () => {
    const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
    const { unmount } = render(<ExplorerView />);
    await user.selectOptions(screen.getByLabelText('Poll interval'), '1s');
    await user.click(screen.getByRole('switch', { name: 'Auto-Poll' }));
    await settle();
    unmount();
    await elapse(3000);
    expect(reads()).toHaveLength(1);
  });
});

describe('ExplorerView template hand-over', () => {
  const template = {
    id: 'eastron-sdm630',
    manufacturer: 'Eastron',
    model: 'SDM630',
    description: '',
    category: 'energy-meter',
    protocol: 'rtu',
    default_baud: 9600,
    default_parity: 'N',
    default_slave_id: 1,
    // 21 registers two apart from 23296, and one at 23344.
    registers: [...Array.from({ length: 21 }, (_, i) => 23296 + 2 * i), 23344].map((address) => ({
      address,
      function_code: 3,
      data_type: 'float32',
      byte_order: 'ABCD',
      label: `R${address}`,
      unit: 'V',
      scale: 1,
      description: '',
      group: 'Spanning',
    })),
    tags: [],
    source: 'builtin',
    version: '1.0',
  };

  beforeEach(() => connect());

  it('takes the register range of a 22-register template as the read settings, without reading', async () => {
    sessionStorage.setItem('template_for_explorer', JSON.stringify(template));
    const user = await renderExplorer();
    expect(sessionStorage.getItem('template_for_explorer')).toBeNull();
    expect(screen.getByLabelText('Function Code')).toHaveDisplayValue('Read Holding Registers (FC03)');
    expect(screen.getByLabelText('Start Adres')).toHaveValue('23296');
    expect(screen.getByLabelText('Aantal')).toHaveValue('50');
    expect(screen.getByLabelText('Poll interval')).toHaveDisplayValue('1s');
    expect(screen.getByRole('switch', { name: 'Auto-Poll' })).not.toBeChecked();
    expect(screen.getByText('Eastron SDM630 — 22 registers geladen')).toBeInTheDocument();
    await elapse(3000);
    expect(reads()).toEqual([]);

    await user.click(screen.getByRole('button', { name: 'Sluiten' }));
    expect(screen.queryByText(/registers geladen/)).not.toBeInTheDocument();
    await user.click(screen.getByRole('switch', { name: 'Auto-Poll' }));
    await settle();
    expect(reads()).toEqual([[3, 23296, 50]]);
  });

  it('drops a hand-over that is no JSON, keeping the defaults', async () => {
    sessionStorage.setItem('template_for_explorer', 'not json');
    await renderExplorer();
    expect(sessionStorage.getItem('template_for_explorer')).toBeNull();
    expect(screen.getByLabelText('Start Adres')).toHaveValue('0');
    expect(screen.getByLabelText('Poll interval')).toHaveDisplayValue('Eenmalig');
    expect(screen.queryByText(/registers geladen/)).not.toBeInTheDocument();
  });
});

describe('ExplorerView writes', () => {
  type User = ReturnType<typeof userEvent.setup>;

  async function fillWrite(user: User, fields: { address?: string; value: string; type: string; order?: string }) {
    if (fields.address !== undefined) {
      await user.clear(screen.getByLabelText('Adres'));
      await user.type(screen.getByLabelText('Adres'), fields.address);
    }
    await user.clear(screen.getByLabelText('Waarde'));
    if (fields.value) await user.type(screen.getByLabelText('Waarde'), fields.value);
    await user.selectOptions(screen.getByLabelText('Datatype'), fields.type);
    if (fields.order) await user.selectOptions(screen.getByLabelText('Byte Order'), fields.order);
    await user.click(screen.getByRole('button', { name: 'Schrijf' }));
    return screen.getByRole('dialog', { name: 'Register Schrijven' });
  }

  const dialogLines = (dialog: HTMLElement) =>
    [...dialog.querySelectorAll('.justify-between')].map((line) => [...line.children].map((part) => part.textContent));

  async function confirm(user: User, dialog: HTMLElement) {
    await user.click(within(dialog).getByRole('button', { name: 'Schrijf' }));
    await settle();
  }

  it('offers the byte order only for Float32', async () => {
    connect();
    const user = await renderExplorer();
    expect(screen.queryByLabelText('Byte Order')).not.toBeInTheDocument();
    expect(within(screen.getByLabelText('Datatype')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'UInt16',
      'Int16',
      'Float32',
      'Bool (Coil)',
    ]);
    await user.selectOptions(screen.getByLabelText('Datatype'), 'Float32');
    expect(within(screen.getByLabelText('Byte Order')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'ABCD',
      'CDAB',
      'BADC',
      'DCBA',
    ]);
  });

  it.each([
    [
      'a coil off',
      { address: '0', value: 'FALSE', type: 'Bool (Coil)' },
      [
        ['Adres:', '1 (0x0000, FC05)'],
        ['Waarde:', 'FALSE (0x0000)'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_single_coil', { address: 0, value: false, connectionId: null }],
    ],
    [
      'a coil on from an empty text',
      { address: '12', value: '', type: 'Bool (Coil)' },
      [
        ['Adres:', '13 (0x000C, FC05)'],
        ['Waarde:', ' (0xFF00)'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_single_coil', { address: 12, value: true, connectionId: null }],
    ],
    [
      'a UInt16 that wraps',
      { address: '100', value: '70000', type: 'UInt16' },
      [
        ['Adres:', '40101 (0x0064, FC06)'],
        ['Waarde:', '70000 (0x1170)'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_single_register', { address: 100, value: 0x1170, connectionId: null }],
    ],
    [
      'a negative Int16',
      { value: '-1', type: 'Int16' },
      [
        ['Adres:', '40001 (0x0000, FC06)'],
        ['Waarde:', '-1 (0xFFFF)'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_single_register', { address: 0, value: 0xffff, connectionId: null }],
    ],
    [
      'an Int16 in hexadecimal, which reads only decimal digits',
      { value: '0x1F', type: 'Int16' },
      [
        ['Adres:', '40001 (0x0000, FC06)'],
        ['Waarde:', '0x1F (0x0000)'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_single_register', { address: 0, value: 0, connectionId: null }],
    ],
    [
      'a Float32 word-swapped',
      { address: '10', value: '230.4', type: 'Float32', order: 'CDAB' },
      [
        ['Adres:', '40011 (0x000A, FC16)'],
        ['Waarde:', '230.4 (0x43666666)'],
        ['Byte Order:', 'CDAB'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_multiple_registers', { address: 10, values: [0x6666, 0x4366], connectionId: null }],
    ],
    [
      'a Float32 little-endian',
      { address: '10', value: '230.4', type: 'Float32', order: 'DCBA' },
      [
        ['Adres:', '40011 (0x000A, FC16)'],
        ['Waarde:', '230.4 (0x43666666)'],
        ['Byte Order:', 'DCBA'],
        ['Apparaat:', 'TCP 127.0.0.1:1502 (ID: 1)'],
      ],
      ['write_multiple_registers', { address: 10, values: [0x6666, 0x6643], connectionId: null }],
    ],
  ])('confirms %s with its function, addresses and bytes', async (_, fields, lines, sent) => {
    connect();
    const user = await renderExplorer();
    const dialog = await fillWrite(user, fields);
    expect(within(dialog).getByText('Je staat op het punt om te schrijven:')).toBeInTheDocument();
    expect(dialogLines(dialog)).toEqual(lines);
    expect(
      within(dialog).getByText(
        'Schrijven naar een verkeerd register kan het apparaat beschadigen of onverwacht gedrag veroorzaken.',
      ),
    ).toBeInTheDocument();
    expect(writes()).toEqual([]);
    await confirm(user, dialog);
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(writes()).toEqual([sent]);
  });

  it.each([
    ['rtu', 'COM3', 7, 'RTU COM3 (ID: 7)'],
    ['ascii', '/dev/pts/3', 2, 'ASCII /dev/pts/3 (ID: 2)'],
  ] as const)('names a serial %s link by its port', async (connectionType, portName, slaveId, text) => {
    connect({ connectionType, portName, slaveId });
    const user = await renderExplorer();
    const dialog = await fillWrite(user, { value: '1', type: 'UInt16' });
    expect(dialogLines(dialog).at(-1)).toEqual(['Apparaat:', text]);
  });

  it.each([
    ['0x10', 16, 0, [0, 0], true],
    ['1e3', 1000, 1, [0x447a, 0], true],
    [' 0', 0, 0, [0, 0], true],
    ['false', 0, 0, [0x7fc0, 0], false],
    ['230,5', 0, 230, [0x4366, 0], true],
  ])('writes the text %j as UInt16 %i, Int16 %i, Float32 %j and coil %s', async (text, uint16, int16, words, coil) => {
    connect();
    const user = await renderExplorer();
    await confirm(user, await fillWrite(user, { value: text, type: 'UInt16' }));
    await confirm(user, await fillWrite(user, { value: text, type: 'Int16' }));
    await confirm(user, await fillWrite(user, { value: text, type: 'Float32' }));
    await confirm(user, await fillWrite(user, { value: text, type: 'Bool (Coil)' }));
    const sent = writeCalls().map(({ args }) => args.values ?? args.value);
    expect(sent).toEqual([uint16, int16, words, coil]);
  });

  it('closes only by its buttons: "Annuleren" writes nothing, a click beside it and Escape leave it open', async () => {
    connect();
    const user = await renderExplorer();
    const dialog = await fillWrite(user, { value: '5', type: 'UInt16' });
    await user.click(dialog.parentElement!);
    await user.keyboard('{Escape}');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Annuleren' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(writes()).toEqual([]);
  });

  it('shows a failed write in red until the next write starts, and disables "Schrijf" while writing', async () => {
    connect();
    let finish: () => void = () => {};
    ipc.handle('write_single_register', () => {
      throw 'Modbus exception: IllegalDataAddress';
    });
    const user = await renderExplorer();
    await confirm(user, await fillWrite(user, { value: '5', type: 'UInt16' }));
    expect(screen.getByText('Modbus exception: IllegalDataAddress')).toHaveClass('text-red-500');
    ipc.handle('write_single_register', () => new Promise<void>((resolve) => (finish = resolve)));
    await confirm(user, await fillWrite(user, { value: '6', type: 'UInt16' }));
    expect(screen.queryByText('Modbus exception: IllegalDataAddress')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Schrijf' })).toBeDisabled();
    finish();
    await settle();
    expect(screen.getByRole('button', { name: 'Schrijf' })).toBeEnabled();
  });
});
