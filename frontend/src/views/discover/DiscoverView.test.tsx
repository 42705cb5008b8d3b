import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import type { RtuDiscoveryResult, SerialPortEntry, TcpDiscoveryResult } from '../../types';
import { DiscoverView } from './DiscoverView';

const firstEmptyText = 'Klik "Start Scan" om Modbus apparaten te zoeken';

const tcpResult = (ip: string, exception_code: number | null = null, response_time_ms = 12): TcpDiscoveryResult => ({
  ip,
  port: 1502,
  responded: true,
  slave_id: 1,
  exception_code,
  response_time_ms,
});

const rtuResult = (slave_id: number, exception_code: number | null = null): RtuDiscoveryResult => ({
  slave_id,
  responded: true,
  exception_code,
  response_time_ms: 31,
});

const progress = (scanned: number, total: number) => ({ scanned, total, percent: (scanned / total) * 100 });

let ipc: FakeIpc;
let ports: SerialPortEntry[];
// The running scan's answer: the test decides when the command returns, as the backend does at the scan's end.
let finishScan: () => void;
let failScan: (text: string) => void;
let listenersAtScan: number[];

function pendingScan(): Promise<null> {
  listenersAtScan = [ipc.listeners('discovery_progress'), ipc.listeners('discovery_result')];
  return new Promise((resolve, reject) => {
    finishScan = () => resolve(null);
    failScan = reject;
  });
}

beforeEach(() => {
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  ports = [];
  listenersAtScan = [];
  ipc = installFakeIpc({
    get_local_ip: () => '192.168.1.37',
    list_serial_ports: () => ports,
    list_connections: () => [],
    scan_tcp_network: pendingScan,
    scan_rtu_slaves: pendingScan,
    stop_scan: () => null,
    connect_tcp: () => 'a1b2c3d4-0000-4000-8000-000000000001',
    connect_rtu: () => 'b1b2c3d4-0000-4000-8000-000000000002',
  });
});

const callsOf = (command: string) => ipc.calls.filter((call) => call.command === command);
const field = (label: string) => screen.getByLabelText(label, { selector: 'input, select' });
const button = (name: string | RegExp) => screen.getByRole('button', { name });
const emit = (event: string, payload: unknown) => act(() => ipc.emit(event, payload));

async function renderView() {
  const user = userEvent.setup();
  const view = render(<DiscoverView />);
  return { user, view };
}

async function typeInto(user: ReturnType<typeof userEvent.setup>, label: string, text: string) {
  await user.clear(field(label));
  if (text) await user.type(field(label), text);
}

async function startNetworkScan(user: ReturnType<typeof userEvent.setup>) {
  await typeInto(user, 'Eerste IP-adres', '127.0.0.1');
  await typeInto(user, 'Laatste IP-adres', '127.0.0.254');
  await typeInto(user, 'Poort', '1502');
  await user.click(button('Start Scan'));
  await waitFor(() => expect(callsOf('scan_tcp_network')).toHaveLength(1));
}

async function answerScan() {
  await act(async () => finishScan());
  await waitFor(() => expect(button('Start Scan')).toBeInTheDocument());
}

const rowTexts = () =>
  within(screen.getByRole('table'))
    .getAllByRole('row')
    .map((row) => [...row.querySelectorAll('th, td')].map((cell) => cell.textContent));

describe('DiscoverView settings', () => {
  it('starts in network mode with its defaults and the first empty-area text', async () => {
    await renderView();
    expect(button('TCP Netwerk Scan')).toHaveAttribute('aria-pressed', 'true');
    expect(field('Eerste IP-adres')).toHaveValue('192.168.68.1');
    expect(field('Laatste IP-adres')).toHaveValue('192.168.68.254');
    expect(field('Poort')).toHaveValue('502');
    expect(field('Timeout (ms)')).toHaveValue('1000');
    expect(screen.getByText(firstEmptyText)).toBeInTheDocument();
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
    expect(callsOf('get_local_ip')).toHaveLength(0);
  });

  it('"Detecteer" sets the local /24 from .1 to .254, and changes nothing for other answers', async () => {
    const { user } = await renderView();
    const detect = screen.getByTitle('Detecteer mijn netwerk');
    expect(detect).toHaveTextContent('Detecteer');
    await user.click(detect);
    await waitFor(() => expect(field('Eerste IP-adres')).toHaveValue('192.168.1.1'));
    expect(field('Laatste IP-adres')).toHaveValue('192.168.1.254');

    ipc.handle('get_local_ip', () => '10.0.7');
    await typeInto(user, 'Eerste IP-adres', '127.0.0.1');
    await user.click(detect);
    ipc.handle('get_local_ip', () => {
      throw 'Failed to connect: Network is unreachable';
    });
    await user.click(detect);
    await waitFor(() => expect(callsOf('get_local_ip')).toHaveLength(3));
    expect(field('Eerste IP-adres')).toHaveValue('127.0.0.1');
    expect(field('Laatste IP-adres')).toHaveValue('192.168.1.254');
  });

  it('loads the serial ports each time the serial mode is chosen, choosing the first port', async () => {
    ports = [
      { name: 'COM3', description: 'USB Serial', manufacturer: 'FTDI' },
      { name: 'COM4', description: '', manufacturer: '' },
    ];
    const { user } = await renderView();
    await user.click(button('RTU Slave Scan'));
    await waitFor(() => expect(field('COM Poort')).toHaveValue('COM3'));
    expect(within(field('COM Poort')).getAllByRole('option').map((option) => option.textContent)).toEqual([
      'COM3 — USB Serial',
      'COM4',
    ]);
    expect(field('Baud')).toHaveValue('9600');
    expect(field('Parity')).toHaveValue('None');
    expect(field('Stop')).toHaveValue('1');
    expect(field('Eerste slave ID')).toHaveValue('1');
    expect(field('Laatste slave ID')).toHaveValue('247');
    expect(field('Timeout (ms)')).toHaveValue('500');

    await user.selectOptions(field('COM Poort'), 'COM4');
    await user.click(button('TCP Netwerk Scan'));
    await user.click(button('RTU Slave Scan'));
    await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(2));
    expect(field('COM Poort')).toHaveValue('COM4');
    await user.click(button('Poorten vernieuwen'));
    await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(3));
  });

  it('offers "Geen poorten" without ports and keeps the list when listing fails', async () => {
    ipc.handle('list_serial_ports', () => {
      throw 'Failed to list serial ports: permission denied';
    });
    const { user } = await renderView();
    await user.click(button('RTU Slave Scan'));
    await waitFor(() => expect(button('Poorten vernieuwen')).toBeEnabled());
    expect(within(field('COM Poort')).getByRole('option')).toHaveTextContent('Geen poorten');
    expect(field('COM Poort')).toHaveValue('');
  });
});

describe('DiscoverView network scan', () => {
  it('listens before the scan goes out, shows progress and results as they come, and stops listening at the answer', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    expect(callsOf('scan_tcp_network')[0].args).toEqual({
      ipRangeStart: '127.0.0.1',
      ipRangeEnd: '127.0.0.254',
      port: 1502,
      timeoutMs: 1000,
    });
    expect(listenersAtScan).toEqual([1, 1]);

    expect(button('Stop')).toBeInTheDocument();
    expect(field('Eerste IP-adres')).toBeDisabled();
    expect(screen.getByTitle('Detecteer mijn netwerk')).toBeDisabled();
    expect(button('RTU Slave Scan')).toHaveClass('opacity-60');
    await user.click(button('RTU Slave Scan'));
    expect(button('TCP Netwerk Scan')).toHaveAttribute('aria-pressed', 'true');
    expect(screen.queryByText(firstEmptyText)).not.toBeInTheDocument();

    emit('discovery_progress', progress(3, 254));
    emit('discovery_result', tcpResult('127.0.0.9'));
    emit('discovery_progress', progress(9, 254));
    emit('discovery_result', tcpResult('127.0.0.7', 2, 4));
    // Probes finish out of order; a payload that counts fewer addresses than one before it is not shown.
    emit('discovery_progress', progress(8, 254));
    await screen.findByText('9/254 IP-adressen gescand');
    await screen.findByText('2 apparaten gevonden');
    expect(rowTexts()).toEqual([
      ['IP Adres', 'Poort', 'Status', 'Reactietijd', 'Actie'],
      ['127.0.0.9', '1502', 'Online', '12ms', 'Verbinden'],
      ['127.0.0.7', '1502', 'Exception', '4ms', 'Verbinden'],
    ]);
    expect(screen.getByText('Exception')).toHaveClass('text-yellow-400');
    expect(screen.getByText('Online')).toHaveClass('text-green-400');

    emit('discovery_progress', progress(254, 254));
    await answerScan();
    expect([ipc.listeners('discovery_progress'), ipc.listeners('discovery_result')]).toEqual([0, 0]);
    expect(screen.getByText('254/254 IP-adressen gescand')).toBeInTheDocument();
    expect(screen.getByRole('progressbar')).toHaveStyle({ width: '100%' });
    expect(field('Eerste IP-adres')).toBeEnabled();
    expect(screen.queryByText('Geen apparaten gevonden')).not.toBeInTheDocument();
  });

  it('ends a scan whose last two probes report out of order at the full count', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    await act(async () => {
      ipc.emit('discovery_progress', progress(23, 24));
      ipc.emit('discovery_progress', progress(24, 24));
    });
    await screen.findByText('24/24 IP-adressen gescand');
    emit('discovery_progress', progress(22, 24));
    await answerScan();
    expect(screen.getByText('24/24 IP-adressen gescand')).toBeInTheDocument();
    expect(screen.getByRole('progressbar')).toHaveStyle({ width: '100%' });
    expect(screen.getByText('Geen apparaten gevonden')).toBeInTheDocument();
  });

  it('shows the progress of a new scan from its first payload on', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    emit('discovery_progress', progress(254, 254));
    await answerScan();
    await user.click(button('Start Scan'));
    await waitFor(() => expect(callsOf('scan_tcp_network')).toHaveLength(2));
    emit('discovery_progress', progress(2, 254));
    await screen.findByText('2/254 IP-adressen gescand');
  });

  it('draws results that arrive just before the answer', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    await act(async () => {
      ipc.emit('discovery_result', tcpResult('127.0.0.3'));
      ipc.emit('discovery_progress', progress(254, 254));
      finishScan();
    });
    await waitFor(() => expect(button('Start Scan')).toBeInTheDocument());
    expect(screen.getByText('127.0.0.3')).toBeInTheDocument();
    expect(screen.getByText('1 apparaten gevonden')).toBeInTheDocument();
  });

  it('"Stop" asks the backend to stop and stays scanning until the scan answers', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    emit('discovery_progress', progress(37, 254));
    await user.click(button('Stop'));
    expect(callsOf('stop_scan')).toHaveLength(1);
    expect(button('Stop')).toBeInTheDocument();
    emit('discovery_progress', progress(39, 254));
    await answerScan();
    expect(screen.getByText('39/254 IP-adressen gescand')).toBeInTheDocument();
    expect(screen.getByText('0 apparaten gevonden')).toBeInTheDocument();
    expect(Number(screen.getByRole('progressbar').getAttribute('aria-valuenow'))).toBeCloseTo((39 / 254) * 100);
    expect(screen.queryByText('Geen apparaten gevonden')).not.toBeInTheDocument();
    expect(screen.queryByText(firstEmptyText)).not.toBeInTheDocument();
  });

  it('reads "Geen apparaten gevonden" after a full scan without finds', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    emit('discovery_progress', progress(254, 254));
    await answerScan();
    expect(screen.getByText('Geen apparaten gevonden')).toBeInTheDocument();
  });

  it.each([
    ['an address that is not dotted IPv4', 'Invalid IP: 127.0.0'],
    ['an end below the start', 'End IP must be >= start IP'],
  ])('returns to idle with the first empty-area text after a refusal: %s', async (_case, text) => {
    const { user } = await renderView();
    await startNetworkScan(user);
    await act(async () => failScan(text));
    await waitFor(() => expect(button('Start Scan')).toBeInTheDocument());
    expect(screen.getByText(firstEmptyText)).toBeInTheDocument();
    expect(screen.queryByText(text)).not.toBeInTheDocument();
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
    expect([ipc.listeners('discovery_progress'), ipc.listeners('discovery_result')]).toEqual([0, 0]);
  });

  it('connects a found device through the store and stays on the tab', async () => {
    const { user } = await renderView();
    await startNetworkScan(user);
    emit('discovery_result', tcpResult('127.0.0.9'));
    await answerScan();
    await user.click(button('Verbinden'));
    await waitFor(() => expect(useConnectionStore.getState().status).toBe('connected'));
    expect(callsOf('connect_tcp')[0].args).toEqual({ ip: '127.0.0.9', port: 1502, slaveId: 1 });
    expect(screen.getByText('127.0.0.9')).toBeInTheDocument();
  });

  it('ends its subscriptions when it goes away, without stopping the scan', async () => {
    const { user, view } = await renderView();
    await startNetworkScan(user);
    view.unmount();
    expect([ipc.listeners('discovery_progress'), ipc.listeners('discovery_result')]).toEqual([0, 0]);
    expect(callsOf('stop_scan')).toHaveLength(0);
    await act(async () => finishScan());
  });
});

describe('DiscoverView serial scan', () => {
  const serialPorts = [{ name: 'COM3', description: '', manufacturer: '' }];

  async function startSerialScan(user: ReturnType<typeof userEvent.setup>) {
    await user.click(button('RTU Slave Scan'));
    await waitFor(() => expect(field('COM Poort')).toHaveValue('COM3'));
    await typeInto(user, 'Laatste slave ID', '5');
    await user.click(button('Start Scan'));
    await waitFor(() => expect(callsOf('scan_rtu_slaves')).toHaveLength(1));
  }

  it('lists the ids that answered with their exception cells and connects with the form settings at the click', async () => {
    ports = serialPorts;
    const { user } = await renderView();
    await startSerialScan(user);
    expect(callsOf('scan_rtu_slaves')[0].args).toEqual({
      portName: 'COM3',
      baudRate: 9600,
      parity: 'None',
      stopBits: 1,
      startId: 1,
      endId: 5,
      timeoutMs: 500,
    });
    expect(listenersAtScan).toEqual([1, 1]);
    emit('discovery_result', rtuResult(1));
    emit('discovery_result', rtuResult(2, 2));
    emit('discovery_result', rtuResult(4, 4));
    emit('discovery_progress', progress(5, 5));
    await answerScan();
    expect(screen.getByText('5/5 slave IDs gescand')).toBeInTheDocument();
    expect(rowTexts()).toEqual([
      ['Slave ID', 'Status', 'Reactietijd', 'Exception', 'Actie'],
      ['1', 'Online', '31ms', '—', 'Verbinden'],
      ['2', 'Exception', '31ms', '02: Illegal Data Address', 'Verbinden'],
      ['4', 'Exception', '31ms', '04: Unknown', 'Verbinden'],
    ]);
    const rows = within(screen.getByRole('table')).getAllByRole('row');
    await user.click(within(rows[2]).getByRole('button', { name: 'Help' }));
    expect(
      screen.getByText('Illegal Data Address — het gevraagde register bestaat niet op dit apparaat'),
    ).toBeInTheDocument();
    expect(within(rows[3]).queryByRole('button', { name: 'Help' })).not.toBeInTheDocument();

    await user.selectOptions(field('Baud'), '19200');
    await user.selectOptions(field('Parity'), 'Even');
    await user.selectOptions(field('Stop'), '2');
    await user.click(within(rows[2]).getByRole('button', { name: 'Verbinden' }));
    await waitFor(() => expect(callsOf('connect_rtu')).toHaveLength(1));
    expect(callsOf('connect_rtu')[0].args).toEqual({
      portName: 'COM3',
      baudRate: 19200,
      dataBits: 8,
      parity: 'Even',
      stopBits: 2,
      slaveId: 2,
    });
  });

  it('sends an id range that ends below its start unchanged and returns to the first empty-area text', async () => {
    ports = serialPorts;
    ipc.handle('scan_rtu_slaves', () => null);
    const { user } = await renderView();
    await user.click(button('RTU Slave Scan'));
    await waitFor(() => expect(field('COM Poort')).toHaveValue('COM3'));
    await typeInto(user, 'Eerste slave ID', '5');
    await typeInto(user, 'Laatste slave ID', '3');
    await user.click(button('Start Scan'));
    await waitFor(() => expect(button('Start Scan')).toBeInTheDocument());
    expect(callsOf('scan_rtu_slaves')[0].args).toMatchObject({ startId: 5, endId: 3 });
    expect(screen.getByText(firstEmptyText)).toBeInTheDocument();
  });

  it('keeps each mode its own results; a new scan empties only its own mode', async () => {
    ports = serialPorts;
    const { user } = await renderView();
    await startNetworkScan(user);
    emit('discovery_result', tcpResult('127.0.0.9'));
    emit('discovery_progress', progress(254, 254));
    await answerScan();

    await startSerialScan(user);
    emit('discovery_result', rtuResult(2));
    emit('discovery_result', rtuResult(3));
    emit('discovery_progress', progress(5, 5));
    await answerScan();
    expect(screen.getByText('2 apparaten gevonden')).toBeInTheDocument();

    await user.click(button('TCP Netwerk Scan'));
    expect(screen.getByText('127.0.0.9')).toBeInTheDocument();
    expect(screen.getByText('1 apparaten gevonden')).toBeInTheDocument();
    await user.click(button('Start Scan'));
    await waitFor(() => expect(callsOf('scan_tcp_network')).toHaveLength(2));
    expect(screen.queryByText('127.0.0.9')).not.toBeInTheDocument();
    await answerScan();
    await user.click(button('RTU Slave Scan'));
    expect(within(screen.getByRole('table')).getAllByRole('row')).toHaveLength(3);
  });
});

describe('DiscoverView time left', () => {
  it('estimates from the rate so far while scanning and hides the estimate afterwards', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_000_000);
    const { user } = await renderView();
    await startNetworkScan(user);
    vi.setSystemTime(1_004_000);
    emit('discovery_progress', progress(20, 254));
    await screen.findByText('~47s');
    vi.setSystemTime(1_010_000);
    emit('discovery_progress', progress(25, 254));
    await screen.findByText('~2m');
    await answerScan();
    expect(screen.queryByText('~2m')).not.toBeInTheDocument();
  });
});
