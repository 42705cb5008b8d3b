import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeIpc } from '../test/fakeIpc';
import type { ConnectionInfo } from '../types';
import { useConnectionStore, type ConnectionState } from './connectionStore';

const store = () => useConnectionStore.getState();

// Oldest first, as the steps ran.
const written = () =>
  [...store().consoleEntries].reverse().map(({ direction, message }) => `${direction} ${message}`);

const connectionId = '1a2b3c4d-0000-4000-8000-00000000abcd';

const listed: ConnectionInfo[] = [
  { id: connectionId, conn_type: 'tcp', details: '127.0.0.1:5020', slave_id: 3, status: 'connected' },
];

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((res) => {
    resolve = res;
  });
  return { promise, resolve };
}

const linkDefaults = {
  status: 'disconnected',
  connectionType: null,
  connectionId: null,
  ip: '',
  port: 502,
  slaveId: 1,
  portName: '',
  baudRate: 9600,
  parity: 'None',
  stopBits: 1,
  error: null,
};

function linkFields(state: ConnectionState) {
  const { status, connectionType, connectionId, ip, port, slaveId, portName, baudRate, parity, stopBits, error } =
    state;
  return { status, connectionType, connectionId, ip, port, slaveId, portName, baudRate, parity, stopBits, error };
}

beforeEach(() => {
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
});

describe('the console', () => {
  it('puts each entry in front with the next id and a time stamp, only with what was given', () => {
    const parts = [{ text: '01', color: '#3B82F6' }];
    store().addConsoleEntry('INFO', 'first');
    store().addConsoleEntry('TX', 'second', 'a note', parts);
    const [newest, oldest] = store().consoleEntries;
    expect(newest).toEqual({
      id: 2,
      timestamp: expect.any(String),
      direction: 'TX',
      message: 'second',
      description: 'a note',
      parts,
    });
    expect(oldest).toEqual({ id: 1, timestamp: expect.any(String), direction: 'INFO', message: 'first' });
    expect(Object.keys(oldest)).toEqual(['id', 'timestamp', 'direction', 'message']);
    expect(newest.timestamp).toMatch(/^\d{2}:\d{2}:\d{2}\.\d{3}$/);
    expect(store().nextEntryId).toBe(3);
  });

  it('keeps the newest 500 entries and keeps counting', () => {
    for (let n = 1; n <= 501; n++) store().addConsoleEntry('INFO', `entry ${n}`);
    const entries = store().consoleEntries;
    expect(entries).toHaveLength(500);
    expect(entries[0]).toMatchObject({ id: 501, message: 'entry 501' });
    expect(entries[499]).toMatchObject({ id: 2, message: 'entry 2' });
    expect(store().nextEntryId).toBe(502);
  });

  it('starts the ids at 1 again after a clear', () => {
    store().addConsoleEntry('INFO', 'a');
    store().addConsoleEntry('ERROR', 'b');
    store().clearConsole();
    expect(store().consoleEntries).toEqual([]);
    store().addConsoleEntry('INFO', 'c');
    expect(store().consoleEntries.map((entry) => entry.id)).toEqual([1]);
  });
});

describe('connectTcp', () => {
  it('connects, describes the link, notes it in the console and lists the links', async () => {
    const ipc = installFakeIpc({ connect_tcp: () => connectionId, list_connections: () => listed });
    await store().connectTcp('127.0.0.1', 5020, 3);
    expect(linkFields(store())).toEqual({
      ...linkDefaults,
      status: 'connected',
      connectionType: 'tcp',
      connectionId,
      ip: '127.0.0.1',
      port: 5020,
      slaveId: 3,
    });
    expect(store().connections).toEqual(listed);
    expect(written()).toEqual([
      'INFO Connecting to 127.0.0.1:5020 (Slave ID: 3)...',
      'INFO Connected to 127.0.0.1:5020 [1a2b3c4d]',
    ]);
    expect(ipc.calls).toEqual([
      { command: 'connect_tcp', args: { ip: '127.0.0.1', port: 5020, slaveId: 3 } },
      { command: 'list_connections', args: {} },
    ]);
  });

  it('is "connecting" with no error while the backend works on it', async () => {
    const answer = deferred<string>();
    const ipc = installFakeIpc({ connect_tcp: () => answer.promise, list_connections: () => [] });
    useConnectionStore.setState({ status: 'error', error: 'Connection failed: earlier' });
    const connecting = store().connectTcp('127.0.0.1', 502, 1);
    expect(store().status).toBe('connecting');
    expect(store().error).toBeNull();
    answer.resolve(connectionId);
    await connecting;
    expect(store().status).toBe('connected');
    expect(ipc.calls.map((call) => call.command)).toEqual(['connect_tcp', 'list_connections']);
  });

  it('keeps a failure from its caller: "error", the text in error and console, the link kind kept', async () => {
    const failure = 'Connection failed: Connection refused (os error 111)';
    const ipc = installFakeIpc({
      connect_tcp: () => {
        throw failure;
      },
    });
    useConnectionStore.setState({ connectionType: 'rtu', connectionId: 'earlier', portName: 'COM3' });
    await expect(store().connectTcp('127.0.0.1', 1502, 1)).resolves.toBeUndefined();
    expect(store()).toMatchObject({
      status: 'error',
      error: failure,
      connectionType: 'rtu',
      connectionId: 'earlier',
      ip: '',
    });
    expect(written()).toEqual(['INFO Connecting to 127.0.0.1:1502 (Slave ID: 1)...', `ERROR ${failure}`]);
    expect(ipc.calls.map((call) => call.command)).toEqual(['connect_tcp']);
  });
});

describe('serial connects', () => {
  it.each([
    {
      connect: 'connectRtu' as const,
      command: 'connect_rtu',
      settings: ['COM3', 9600, 7, 'Even', 2, 1] as const,
      texts: ['INFO Connecting RTU COM3 @ 9600-8E2 (Slave ID: 1)...', 'INFO Connected RTU COM3 @ 9600-8E2 [1a2b3c4d]'],
    },
    {
      connect: 'connectAscii' as const,
      command: 'connect_ascii',
      settings: ['COM3', 9600, 8, 'Even', 2, 1] as const,
      texts: [
        'INFO Connecting ASCII COM3 @ 9600-8E2 (ASCII) (Slave ID: 1)...',
        'INFO Connected ASCII COM3 @ 9600-8E2 (ASCII) [1a2b3c4d]',
      ],
    },
    {
      connect: 'connectRtu' as const,
      command: 'connect_rtu',
      settings: ['/dev/pts/4', 19200, 8, 'None', 1, 247] as const,
      texts: [
        'INFO Connecting RTU /dev/pts/4 @ 19200-8N1 (Slave ID: 247)...',
        'INFO Connected RTU /dev/pts/4 @ 19200-8N1 [1a2b3c4d]',
      ],
    },
    {
      connect: 'connectAscii' as const,
      command: 'connect_ascii',
      settings: ['COM7', 115200, 7, 'Odd', 1, 5] as const,
      texts: [
        'INFO Connecting ASCII COM7 @ 115200-8O1 (ASCII) (Slave ID: 5)...',
        'INFO Connected ASCII COM7 @ 115200-8O1 (ASCII) [1a2b3c4d]',
      ],
    },
  ])('$connect $settings', async ({ connect, command, settings, texts }) => {
    const ipc = installFakeIpc({ [command]: () => connectionId, list_connections: () => [] });
    const [portName, baudRate, dataBits, parity, stopBits, slaveId] = settings;
    await store()[connect](portName, baudRate, dataBits, parity, stopBits, slaveId);
    expect(written()).toEqual(texts);
    expect(linkFields(store())).toEqual({
      ...linkDefaults,
      status: 'connected',
      connectionType: command === 'connect_rtu' ? 'rtu' : 'ascii',
      connectionId,
      portName,
      baudRate,
      parity,
      stopBits,
      slaveId,
    });
    expect(ipc.calls).toEqual([
      { command, args: { portName, baudRate, dataBits, parity, stopBits, slaveId } },
      { command: 'list_connections', args: {} },
    ]);
  });

  it('fails like a TCP connect', async () => {
    const failure = 'Failed to open serial port: No such file or directory';
    installFakeIpc({ connect_ascii: () => Promise.reject(failure) });
    await store().connectAscii('COM9', 9600, 8, 'None', 1, 1);
    expect(store()).toMatchObject({ status: 'error', error: failure, connectionType: null, portName: '' });
    expect(written()).toEqual(['INFO Connecting ASCII COM9 @ 9600-8N1 (ASCII) (Slave ID: 1)...', `ERROR ${failure}`]);
  });

  it('leaves the TCP fields of an earlier link, and a later TCP connect leaves the serial ones', async () => {
    installFakeIpc({ connect_tcp: () => connectionId, connect_rtu: () => 'ffffffff-rtu', list_connections: () => [] });
    await store().connectTcp('127.0.0.1', 5020, 3);
    await store().connectRtu('COM3', 19200, 8, 'Odd', 1, 9);
    expect(store()).toMatchObject({ connectionType: 'rtu', ip: '127.0.0.1', port: 5020, portName: 'COM3', slaveId: 9 });
    await store().connectTcp('127.0.0.2', 502, 4);
    expect(store()).toMatchObject({
      connectionType: 'tcp',
      ip: '127.0.0.2',
      port: 502,
      portName: 'COM3',
      baudRate: 19200,
      parity: 'Odd',
      slaveId: 4,
    });
  });
});

describe('disconnectAll', () => {
  it.each<[Partial<ConnectionState>, string]>([
    [{ connectionType: 'tcp', connectionId, ip: '127.0.0.1', port: 5020 }, 'INFO Disconnected from 127.0.0.1:5020'],
    [{ connectionType: 'rtu', connectionId, portName: 'COM3', ip: '127.0.0.1' }, 'INFO Disconnected from RTU COM3'],
    [{ connectionType: 'ascii', connectionId, portName: 'COM3' }, 'INFO Disconnected from ASCII COM3'],
    [{}, 'INFO Disconnected from :502'],
  ])('after %o writes %s', async (link, text) => {
    const ipc = installFakeIpc({ disconnect: () => null, list_connections: () => [] });
    useConnectionStore.setState({ status: 'connected', ...link });
    await store().disconnectAll();
    expect(written()).toEqual([text]);
    expect(ipc.calls).toEqual([
      { command: 'disconnect', args: { connectionId: link.connectionId ?? null } },
      { command: 'list_connections', args: {} },
    ]);
  });

  it('resets exactly the link fields, whatever the backend says', async () => {
    installFakeIpc({
      disconnect: () => {
        throw 'channel gone';
      },
      list_connections: () => {
        throw 'channel gone';
      },
    });
    useConnectionStore.setState({
      status: 'connected',
      connectionType: 'ascii',
      connectionId,
      ip: '127.0.0.9',
      port: 1502,
      slaveId: 7,
      portName: 'COM3',
      baudRate: 38400,
      parity: 'Even',
      stopBits: 2,
      error: 'old',
      connections: listed,
    });
    store().addConsoleEntry('INFO', 'before');
    await expect(store().disconnectAll()).resolves.toBeUndefined();
    expect(linkFields(store())).toEqual(linkDefaults);
    expect(store().connections).toBe(listed);
    expect(store().nextEntryId).toBe(3);
    expect(written()).toEqual(['INFO before', 'INFO Disconnected from ASCII COM3']);
  });
});

describe('refreshConnections and listSerialPorts', () => {
  it('puts the listed links into connections; a failure changes nothing and shows nothing', async () => {
    const ipc = installFakeIpc({ list_connections: () => listed });
    await store().refreshConnections();
    expect(store().connections).toEqual(listed);
    ipc.handle('list_connections', () => Promise.reject('channel gone'));
    const before = store();
    await expect(store().refreshConnections()).resolves.toBeUndefined();
    expect(store()).toBe(before);
    expect(store().consoleEntries).toEqual([]);
  });

  it('answers the serial ports and passes a failure on, writing nothing', async () => {
    const ports = [{ name: 'COM3', description: 'USB Serial', manufacturer: 'FTDI' }];
    const ipc = installFakeIpc({ list_serial_ports: () => ports });
    await expect(store().listSerialPorts()).resolves.toEqual(ports);
    ipc.handle('list_serial_ports', () => {
      throw 'Failed to list serial ports: denied';
    });
    await expect(store().listSerialPorts()).rejects.toBe('Failed to list serial ports: denied');
    expect(store().consoleEntries).toEqual([]);
  });
});

describe('readRegisters', () => {
  it.each([
    ['an rtu link', 'rtu' as const, [0x4366, 0x3333], '01 03 00 00 00 0A C5 CD', '01 03 04 43 66 33 33 5B 4D'],
    ['an ascii link', 'ascii' as const, [0x4366, 0x3333], '01 03 00 00 00 0A C5 CD', '01 03 04 43 66 33 33 5B 4D'],
    ['a tcp link', 'tcp' as const, [0x4366, 0x3333], '01 03 00 00 00 0A', '01 03 04 43 66 33 33'],
    ['a tcp link, no values', 'tcp' as const, [], '01 03 00 00 00 0A', '01 03 00'],
  ])('over %s writes the request and its answer, and returns the values', async (_, connectionType, values, tx, rx) => {
    const ipc = installFakeIpc({ read_registers: () => values });
    useConnectionStore.setState({ connectionType, slaveId: 1 });
    await expect(store().readRegisters(3, 0, 10)).resolves.toEqual(values);
    const [answer, request] = store().consoleEntries;
    const description = 'Read 10 Holding Registers from address 0';
    expect(request).toMatchObject({ direction: 'TX', message: tx, description });
    expect(answer).toMatchObject({ direction: 'RX', message: rx, description: `${values.length} registers received` });
    expect(request.parts?.map((part) => part.text).join(' ')).toBe(tx);
    expect(answer.parts?.map((part) => part.text).join(' ')).toBe(rx);
    expect(ipc.calls).toEqual([
      { command: 'read_registers', args: { functionCode: 3, startAddress: 0, count: 10, connectionId: null } },
    ]);
  });

  it.each([
    [1, 'Read 8 Coils from address 100'],
    [2, 'Read 8 Discrete Inputs from address 100'],
    [4, 'Read 8 Input Registers from address 100'],
    [7, 'Read 8 FC7 from address 100'],
  ])('names function code %i in the description', async (functionCode, description) => {
    installFakeIpc({ read_registers: () => [1, 0, 1, 0, 1, 0, 1, 0] });
    await store().readRegisters(functionCode, 100, 8);
    expect(store().consoleEntries[1].description).toBe(description);
  });

  it('addresses the slave of the link in both frames', async () => {
    installFakeIpc({ read_registers: () => [0] });
    useConnectionStore.setState({ connectionType: 'tcp', slaveId: 17 });
    await store().readRegisters(4, 500, 1);
    expect(written()).toEqual(['TX 11 04 01 F4 00 01', 'RX 11 04 02 00 00']);
  });

  it('writes a failure as ERROR and passes it on', async () => {
    installFakeIpc({ read_registers: () => Promise.reject('Modbus exception: IllegalDataAddress') });
    await expect(store().readRegisters(3, 9000, 2)).rejects.toBe('Modbus exception: IllegalDataAddress');
    expect(written()).toEqual(['TX 01 03 23 28 00 02', 'ERROR Modbus exception: IllegalDataAddress']);
  });

  it('keeps exactly the newest 500 entries of 2,000 reads, none lost or doubled', async () => {
    installFakeIpc({ read_registers: ({ count }: { count: number }) => Array.from({ length: count }, (_, i) => i) });
    const newestIds: number[] = [];
    const stop = useConnectionStore.subscribe((state) => newestIds.push(state.consoleEntries[0].id));
    await Promise.all(Array.from({ length: 2000 }, (_, n) => store().readRegisters(3, n, 2)));
    stop();
    const entries = store().consoleEntries;
    expect(entries).toHaveLength(500);
    expect(entries.map((entry) => entry.id)).toEqual(Array.from({ length: 500 }, (_, i) => 4000 - i));
    expect(newestIds).toEqual(Array.from({ length: 4000 }, (_, i) => i + 1));
    expect(entries.filter((entry) => entry.direction === 'TX')).toHaveLength(0);
    expect(store().nextEntryId).toBe(4001);
  });
});

describe('writes', () => {
  const writes: [string, (state: ConnectionState) => Promise<void>, string, object, string, string][] = [
    ['a register', (s) => s.writeRegister(100, 6699), 'write_single_register', { address: 100, value: 6699 },
      'FC06 Write Register @100 = 6699 (0x1A2B)', 'Write OK: register 100 = 6699'],
    ['a small register value', (s) => s.writeRegister(0, 10), 'write_single_register', { address: 0, value: 10 },
      'FC06 Write Register @0 = 10 (0x000A)', 'Write OK: register 0 = 10'],
    ['a coil on', (s) => s.writeCoil(5, true), 'write_single_coil', { address: 5, value: true },
      'FC05 Write Coil @5 = true', 'Write OK: coil 5 = true'],
    ['a coil off', (s) => s.writeCoil(65535, false), 'write_single_coil', { address: 65535, value: false },
      'FC05 Write Coil @65535 = false', 'Write OK: coil 65535 = false'],
    ['several registers', (s) => s.writeMultipleRegisters(40, [1, 2, 65535]), 'write_multiple_registers',
      { address: 40, values: [1, 2, 65535] }, 'FC16 Write 3 registers @40', 'Write OK: 3 registers from 40'],
  ];

  it.each(writes)('of %s write TX and INFO and use the current connection', async (_, write, command, args, tx, ok) => {
    const ipc = installFakeIpc({ [command]: () => null });
    await expect(write(store())).resolves.toBeUndefined();
    expect(written()).toEqual([`TX ${tx}`, `INFO ${ok}`]);
    expect(store().consoleEntries.every((entry) => entry.parts === undefined)).toBe(true);
    expect(ipc.calls).toEqual([{ command, args: { ...args, connectionId: null } }]);
  });

  it.each(writes)('of %s write a failure as ERROR and pass it on', async (_case, write, command, _args, tx) => {
    installFakeIpc({ [command]: () => Promise.reject('No active connection') });
    await expect(write(store())).rejects.toBe('No active connection');
    expect(written()).toEqual([`TX ${tx}`, 'ERROR No active connection']);
  });
});
