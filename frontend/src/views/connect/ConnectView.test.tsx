import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../../test/fakeIpc';
import { profileRecord as profile } from '../../test/records';
import type { ConnectionProfile, SerialPortEntry } from '../../types';
import { ConnectView } from './ConnectView';

const port = (name: string, description = ''): SerialPortEntry => ({ name, description, manufacturer: '' });

// The channel refuses a missing number as the backend does: the argument's name and the reader's text.
function requireNumber(command: string, args: Record<string, unknown>, key: string): void {
  if (typeof args[key] !== 'number') {
    throw `invalid args \`${key}\` for command \`${command}\`: invalid type: null, expected u16`;
  }
}

let ipc: FakeIpc;
let profiles: ConnectionProfile[];
let ports: SerialPortEntry[];
let registerValues: number[];
let savedCount: number;

beforeEach(() => {
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  profiles = [];
  ports = [];
  registerValues = [0, 1, 2, 513, 4, 5, 6, 7, 8, 65535];
  savedCount = 0;
  ipc = installFakeIpc({
    get_local_ip: () => '10.0.0.5',
    list_profiles: () => profiles,
    list_connections: () => [],
    list_serial_ports: () => ports,
    connect_tcp: (args) => {
      requireNumber('connect_tcp', args, 'port');
      return 'a1b2c3d4-0000-4000-8000-000000000001';
    },
    connect_rtu: (args) => {
      if (args.portName === '') throw 'Failed to open serial port: No such file or directory';
      return 'b1b2c3d4-0000-4000-8000-000000000002';
    },
    connect_ascii: () => 'c1b2c3d4-0000-4000-8000-000000000003',
    disconnect: () => null,
    read_registers: () => registerValues,
    save_profile: ({ profile: saved }: { profile: ConnectionProfile }) => {
      requireNumber('save_profile', saved as unknown as Record<string, unknown>, 'slave_id');
      savedCount += 1;
      const id = `saved-${savedCount}`;
      profiles = [...profiles, { ...saved, id }];
      return id;
    },
    delete_profile: ({ id }: { id: string }) => {
      profiles = profiles.filter((kept) => kept.id !== id);
      return null;
    },
    export_profile: ({ id }: { id: string }) => JSON.stringify(profiles.find((kept) => kept.id === id), null, 2),
    import_profile: ({ json }: { json: string }) => {
      let read: ConnectionProfile;
      try {
        read = JSON.parse(json) as ConnectionProfile;
      } catch {
        throw 'Invalid JSON: expected value at line 1 column 1';
      }
      profiles = [...profiles, { ...read, id: 'imported-1' }];
      return 'imported-1';
    },
  });
});

const callsOf = (command: string) => ipc.calls.filter((call) => call.command === command);
const field = (label: string) => screen.getByLabelText(label, { selector: 'input, select, textarea' });
const button = (name: string | RegExp) => screen.getByRole('button', { name });
const statusLine = () => screen.getByText(/^(Niet verbonden|Verbonden met|RTU via|ASCII via)/);

async function renderView() {
  const user = userEvent.setup();
  render(<ConnectView />);
  await waitFor(() => expect(callsOf('list_profiles')).toHaveLength(1));
  return user;
}

async function connectOverTcp(user: ReturnType<typeof userEvent.setup>, ip = '127.0.0.1', tcpPort = '1502') {
  await user.clear(field('IP Adres'));
  await user.type(field('IP Adres'), ip);
  await user.clear(field('Poort'));
  await user.type(field('Poort'), tcpPort);
  await user.click(button('Connect'));
}

describe('ConnectView form', () => {
  it('starts in tcp mode with its initial values, asks the local address once and lists the profiles', async () => {
    await renderView();
    expect(field('IP Adres')).toHaveValue('192.168.68.200');
    expect(field('Poort')).toHaveValue('502');
    expect(field('Slave ID')).toHaveValue('1');
    expect(button('TCP')).toHaveAttribute('aria-pressed', 'true');
    expect(statusLine()).toHaveTextContent('Niet verbonden');
    expect(screen.getByRole('img', { name: 'offline' })).toBeInTheDocument();
    expect(screen.queryByText('Profielen')).not.toBeInTheDocument();
    expect(button(/Importeer profiel/)).toBeInTheDocument();
    expect(screen.queryByText('Quick Test')).not.toBeInTheDocument();
    expect(callsOf('get_local_ip')).toHaveLength(1);
    expect(callsOf('list_serial_ports')).toHaveLength(0);
  });

  it('offers "Mijn IP" with the local address and sets the address to its /24 .200', async () => {
    const user = await renderView();
    await user.click(await screen.findByRole('button', { name: 'Mijn IP: 10.0.0.5' }));
    expect(field('IP Adres')).toHaveValue('10.0.0.200');
  });

  it('shows no local-address button when get_local_ip fails', async () => {
    ipc.handle('get_local_ip', () => {
      throw 'Failed to connect: Network is unreachable';
    });
    await renderView();
    expect(screen.queryByRole('button', { name: /Mijn IP/ })).not.toBeInTheDocument();
  });

  it('connects over tcp with the typed texts as numbers, shows the link and locks the form until disconnect', async () => {
    const user = await renderView();
    await user.clear(field('Slave ID'));
    await user.type(field('Slave ID'), ' 7 ');
    await connectOverTcp(user);
    expect(callsOf('connect_tcp')[0].args).toEqual({ ip: '127.0.0.1', port: 1502, slaveId: 7 });
    expect(statusLine()).toHaveTextContent('Verbonden met 127.0.0.1:1502');
    expect(statusLine()).toHaveClass('text-green-400');
    expect(screen.getByRole('img', { name: 'online' })).toBeInTheDocument();
    expect(field('IP Adres')).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Mijn IP: 10.0.0.5' })).toBeDisabled();

    await user.click(button('RTU'));
    expect(button('TCP')).toHaveAttribute('aria-pressed', 'true');
    expect(button('RTU')).toHaveClass('opacity-60', 'cursor-not-allowed');

    await user.click(button('Disconnect'));
    expect(callsOf('disconnect')).toHaveLength(1);
    expect(statusLine()).toHaveTextContent('Niet verbonden');
    expect(field('IP Adres')).toBeEnabled();
  });

  it('reads "Verbinden..." and is disabled while the connect is pending', async () => {
    let answer: (id: string) => void = () => {};
    ipc.handle('connect_tcp', () => new Promise<string>((resolve) => (answer = resolve)));
    const user = await renderView();
    await user.click(button('Connect'));
    expect(button('Verbinden...')).toBeDisabled();
    await user.click(button('TCP'));
    await user.click(button('RTU'));
    expect(button('TCP')).toHaveAttribute('aria-pressed', 'true');
    await act(async () => answer('a1b2c3d4-0000-4000-8000-000000000009'));
    expect(statusLine()).toHaveTextContent('Verbonden met 192.168.68.200:502');
  });

  it.each([
    ['abc', 'abc'],
    ['', '0 typed as empty'],
  ])('sends the port text %j as the page reads it (%s)', async (text) => {
    const user = await renderView();
    await user.clear(field('IP Adres'));
    await user.type(field('IP Adres'), '127.0.0.1');
    await user.clear(field('Poort'));
    if (text) await user.type(field('Poort'), text);
    await user.click(button('Connect'));
    expect(callsOf('connect_tcp')[0].args.port).toBe(text === 'abc' ? null : 0);
  });

  it('shows the backend text of a failed connect below the form and leaves the form usable', async () => {
    const user = await renderView();
    await user.clear(field('Poort'));
    await user.type(field('Poort'), '70000x');
    await user.clear(field('IP Adres'));
    await user.type(field('IP Adres'), '127.0.0.1');
    await user.click(button('Connect'));
    const error = await screen.findByText(
      'invalid args `port` for command `connect_tcp`: invalid type: null, expected u16',
    );
    expect(error).toHaveClass('text-red-400');
    expect(statusLine()).toHaveTextContent('Niet verbonden');
    expect(field('Poort')).toBeEnabled();
    expect(button('Connect')).toBeEnabled();
  });

  it('brings the text of a failed connect into sight when it appears, below the longer form of a serial link', async () => {
    // jsdom lays nothing out; this scrollIntoView notes what was brought into sight.
    const scrolled: [Element, unknown][] = [];
    const nothingScrolled = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = function (this: Element, options?: unknown) {
      scrolled.push([this, options]);
    };
    try {
      const user = await renderView();
      await user.click(button('RTU'));
      await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(1));
      await user.click(button('Connect'));
      const error = await screen.findByText('Failed to open serial port: No such file or directory');
      expect(scrolled).toEqual([[error, { block: 'nearest' }]]);
    } finally {
      Element.prototype.scrollIntoView = nothingScrolled;
    }
  });

  it('refreshes the ports on each switch to a serial mode, choosing the first one and keeping it', async () => {
    ports = [port('COM3', 'USB-RS485'), port('COM4')];
    const user = await renderView();
    await user.click(button('RTU'));
    await waitFor(() => expect(field('COM Poort')).toHaveValue('COM3'));
    expect(within(field('COM Poort')).getAllByRole('option').map((option) => option.textContent)).toEqual([
      'COM3 — USB-RS485',
      'COM4',
    ]);
    expect(field('Baudrate')).toHaveValue('9600');
    expect(field('Parity')).toHaveValue('None');
    expect(field('Stop Bits')).toHaveValue('1');
    expect(screen.queryByText(/Modbus ASCII is langzamer/)).not.toBeInTheDocument();

    ports = [port('COM4'), port('COM3')];
    await user.click(button('ASCII'));
    await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(2));
    expect(field('COM Poort')).toHaveValue('COM3');
    expect(
      screen.getByText(
        'Modbus ASCII is langzamer dan RTU maar makkelijker handmatig te debuggen. Gebruik RTU tenzij je apparaat specifiek ASCII vereist.',
      ),
    ).toHaveClass('text-purple-300');

    await user.selectOptions(field('Baudrate'), '19200');
    await user.selectOptions(field('Parity'), 'Even');
    await user.selectOptions(field('Stop Bits'), '2');
    await user.click(button('Connect'));
    expect(callsOf('connect_ascii')[0].args).toEqual({
      portName: 'COM3',
      baudRate: 19200,
      dataBits: 8,
      parity: 'Even',
      stopBits: 2,
      slaveId: 1,
    });
    expect(statusLine()).toHaveTextContent('ASCII via COM3 @ 19200-8E2 (Slave ID: 1)');
  });

  it('keeps its port list when listing fails, and the refresh button lists again', async () => {
    ports = [port('COM3')];
    const user = await renderView();
    await user.click(button('RTU'));
    await waitFor(() => expect(field('COM Poort')).toHaveValue('COM3'));
    ipc.handle('list_serial_ports', () => {
      throw 'Failed to list serial ports: permission denied';
    });
    await user.click(button('Poorten vernieuwen'));
    await waitFor(() => expect(button('Poorten vernieuwen')).toBeEnabled());
    expect(callsOf('list_serial_ports')).toHaveLength(2);
    expect(within(field('COM Poort')).getAllByRole('option').map((option) => option.textContent)).toEqual(['COM3']);
  });

  it('offers "Geen poorten gevonden" without ports and shows the backend text of the empty port name', async () => {
    const user = await renderView();
    await user.click(button('RTU'));
    await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(1));
    expect(within(field('COM Poort')).getByRole('option')).toHaveTextContent('Geen poorten gevonden');
    await user.click(button('Connect'));
    expect(callsOf('connect_rtu')[0].args.portName).toBe('');
    expect(await screen.findByText('Failed to open serial port: No such file or directory')).toBeInTheDocument();
  });

  it('shows a serial link opened elsewhere by the store, not by the form', async () => {
    await renderView();
    await act(() => useConnectionStore.getState().connectRtu('COM3', 9600, 8, 'Even', 1, 5));
    expect(statusLine()).toHaveTextContent('RTU via COM3 @ 9600-8E1 (Slave ID: 5)');
    expect(field('IP Adres')).toHaveValue('192.168.68.200');
  });
});

describe('ConnectView profiles', () => {
  const tcpProfile = profile({ id: 't1', name: 'Eastron via TCP', tcp_ip: '127.0.0.9', tcp_port: 5020, slave_id: 3 });
  const asciiProfile = profile({
    id: 'a1',
    name: 'Bus ASCII',
    conn_type: 'ascii',
    rtu_port: '/dev/pts/9',
    rtu_baud: 19200,
    rtu_parity: 'Odd',
    rtu_stop_bits: 2,
    slave_id: 4,
  });

  const row = (name: string) => screen.getByText(name).closest('li')!;

  it('lists the profiles with their link icon and details, and loads one into the form on a click', async () => {
    profiles = [asciiProfile, tcpProfile, profile({ id: 'n1', name: 'Zonder poort', tcp_ip: '127.0.0.4' })];
    const user = await renderView();
    await screen.findByText('Profielen');
    expect(within(row('Bus ASCII')).getByRole('img', { name: 'serial' })).toBeInTheDocument();
    expect(within(row('Bus ASCII')).getByText('/dev/pts/9 @ 19200  ID:4', { normalizer: (text) => text })).toBeInTheDocument();
    expect(within(row('Eastron via TCP')).getByRole('img', { name: 'tcp' })).toBeInTheDocument();
    expect(within(row('Eastron via TCP')).getByText('127.0.0.9:5020  ID:3', { normalizer: (text) => text })).toBeInTheDocument();

    await user.click(screen.getByText('Bus ASCII'));
    expect(button('ASCII')).toHaveAttribute('aria-pressed', 'true');
    // The profile's port is taken although no port is listed.
    await waitFor(() => expect(callsOf('list_serial_ports')).toHaveLength(1));
    expect(field('COM Poort')).toHaveValue('/dev/pts/9');
    expect(field('Baudrate')).toHaveValue('19200');
    expect(field('Parity')).toHaveValue('Odd');
    expect(field('Stop Bits')).toHaveValue('2');
    expect(field('Slave ID')).toHaveValue('4');

    await user.click(screen.getByText('Eastron via TCP'));
    expect(field('IP Adres')).toHaveValue('127.0.0.9');
    expect(field('Poort')).toHaveValue('5020');
    await user.click(screen.getByText('Zonder poort'));
    expect(field('IP Adres')).toHaveValue('127.0.0.4');
    expect(field('Poort')).toHaveValue('5020');
    expect(field('Slave ID')).toHaveValue('1');
  });

  it('ignores a click on a profile while connected', async () => {
    profiles = [tcpProfile];
    const user = await renderView();
    await connectOverTcp(user);
    await user.click(await screen.findByText('Eastron via TCP'));
    expect(field('IP Adres')).toHaveValue('127.0.0.1');
  });

  it('opens one menu at a time without loading the profile, exports to the clipboard and deletes without asking', async () => {
    profiles = [tcpProfile, asciiProfile];
    const user = await renderView();
    await screen.findByText('Profielen');
    await user.click(button('Menu van Eastron via TCP'));
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    await user.click(button('Menu van Bus ASCII'));
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    expect(within(row('Bus ASCII')).getByRole('menu')).toBeInTheDocument();
    await user.click(button('Menu van Bus ASCII'));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(field('IP Adres')).toHaveValue('192.168.68.200');

    await user.click(button('Menu van Eastron via TCP'));
    await user.click(screen.getByRole('menuitem', { name: 'Export JSON' }));
    await waitFor(() => expect(screen.queryByRole('menu')).not.toBeInTheDocument());
    expect(JSON.parse(await navigator.clipboard.readText())).toEqual(tcpProfile);
    expect(field('IP Adres')).toHaveValue('192.168.68.200');

    await user.click(button('Menu van Eastron via TCP'));
    await user.click(screen.getByRole('menuitem', { name: 'Verwijder' }));
    await waitFor(() => expect(screen.queryByText('Eastron via TCP')).not.toBeInTheDocument());
    expect(callsOf('delete_profile')[0].args).toEqual({ id: 't1' });
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(screen.getByText('Bus ASCII')).toBeInTheDocument();
  });

  it('closes the menu and keeps the clipboard when the export fails', async () => {
    profiles = [tcpProfile];
    ipc.handle('export_profile', () => {
      throw 'Profile not found: Query returned no rows';
    });
    const user = await renderView();
    await navigator.clipboard.writeText('kept');
    await user.click(await screen.findByRole('button', { name: 'Menu van Eastron via TCP' }));
    await user.click(screen.getByRole('menuitem', { name: 'Export JSON' }));
    await waitFor(() => expect(screen.queryByRole('menu')).not.toBeInTheDocument());
    expect(await navigator.clipboard.readText()).toBe('kept');
  });

  it('saves the form under a trimmed name while connected, as a new profile every time', async () => {
    const user = await renderView();
    expect(screen.queryByRole('button', { name: /Opslaan als profiel/ })).not.toBeInTheDocument();
    await connectOverTcp(user, '127.0.0.1', '1502');
    await user.click(button(/Opslaan als profiel/));
    const name = screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP');
    await user.type(name, '   ');
    await user.click(button('Opslaan'));
    expect(callsOf('save_profile')).toHaveLength(0);

    await user.type(name, ' Meterkast {Enter}');
    await screen.findByText('Meterkast');
    expect(callsOf('save_profile')[0].args.profile).toEqual(
      profile({ id: null, name: 'Meterkast', tcp_ip: '127.0.0.1', tcp_port: 1502, slave_id: 1 }),
    );
    expect(screen.queryByPlaceholderText('Profielnaam, bijv. Eastron via TCP')).not.toBeInTheDocument();

    await user.click(button(/Opslaan als profiel/));
    await user.type(screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP'), 'Meterkast');
    await user.click(button('Opslaan'));
    await waitFor(() => expect(screen.getAllByText('Meterkast')).toHaveLength(2));
    expect(callsOf('list_profiles')).toHaveLength(3);
  });

  it('keeps the name field open with its name when the save fails, and "Annuleer" keeps the name too', async () => {
    const user = await renderView();
    await connectOverTcp(user);
    await user.click(button(/Opslaan als profiel/));
    ipc.handle('save_profile', () => {
      throw 'DB error: disk I/O error';
    });
    await user.type(screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP'), 'Meterkast');
    await user.click(button('Opslaan'));
    await waitFor(() => expect(callsOf('save_profile')).toHaveLength(1));
    expect(screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP')).toHaveValue('Meterkast');
    expect(screen.queryByText(/DB error/)).not.toBeInTheDocument();

    // The field stays open after a disconnect, until it is closed.
    await user.click(button('Disconnect'));
    expect(screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP')).toBeInTheDocument();
    await user.click(button('Annuleer'));
    expect(screen.queryByPlaceholderText('Profielnaam, bijv. Eastron via TCP')).not.toBeInTheDocument();
    await connectOverTcp(user);
    await user.click(button(/Opslaan als profiel/));
    expect(screen.getByPlaceholderText('Profielnaam, bijv. Eastron via TCP')).toHaveValue('Meterkast');
  });

  it('imports a pasted text trimmed, ignores a blank one and keeps the panel open after a refused one', async () => {
    const user = await renderView();
    await user.click(button(/Importeer profiel/));
    const pasted = screen.getByLabelText('Plak profiel JSON:');
    await user.type(pasted, '  ');
    await user.click(button('Importeer'));
    expect(callsOf('import_profile')).toHaveLength(0);

    await user.clear(pasted);
    await user.type(pasted, 'not json');
    await user.click(button('Importeer'));
    await waitFor(() => expect(callsOf('import_profile')).toHaveLength(1));
    expect(screen.getByLabelText('Plak profiel JSON:')).toHaveValue('not json');
    expect(screen.queryByText(/Invalid JSON/)).not.toBeInTheDocument();

    const text = JSON.stringify(profile({ id: null, name: 'Geplakt', tcp_ip: '127.0.0.8', tcp_port: 502 }));
    await user.clear(pasted);
    await user.click(pasted);
    await user.paste(`\n ${text} \n`);
    await user.click(button('Importeer'));
    await screen.findByText('Geplakt');
    expect(callsOf('import_profile')[1].args).toEqual({ json: text });
    expect(screen.queryByLabelText('Plak profiel JSON:')).not.toBeInTheDocument();
  });

  it('"Annuleren" closes the import panel and clears its text', async () => {
    const user = await renderView();
    await user.click(button(/Importeer profiel/));
    await user.type(screen.getByLabelText('Plak profiel JSON:'), '{{');
    await user.click(button('Annuleren'));
    expect(screen.queryByLabelText('Plak profiel JSON:')).not.toBeInTheDocument();
    await user.click(button(/Importeer profiel/));
    expect(screen.getByLabelText('Plak profiel JSON:')).toHaveValue('');
  });
});

describe('ConnectView quick test', () => {
  it('reads the first ten holding registers of the current link into a table', async () => {
    const user = await renderView();
    await connectOverTcp(user);
    const box = screen.getByText('Quick Test').closest('section')!;
    await user.click(within(box).getByRole('button', { name: 'Test: lees eerste 10 holding registers' }));
    const rows = await within(box).findAllByRole('row');
    expect(callsOf('read_registers')[0].args).toEqual({ functionCode: 3, startAddress: 0, count: 10, connectionId: null });
    expect(rows.map((tableRow) => tableRow.textContent)).toEqual([
      'AdresRaw HexDecimaal',
      '000000x00000',
      '000010x00011',
      '000020x00022',
      '000030x0201513',
      '000040x00044',
      '000050x00055',
      '000060x00066',
      '000070x00077',
      '000080x00088',
      '000090xFFFF65535',
    ]);

    await user.click(button('Disconnect'));
    await connectOverTcp(user);
    expect(within(screen.getByText('Quick Test').closest('section')!).queryAllByRole('row')).toHaveLength(0);
  });

  it('shows the failure text of the read in the test box', async () => {
    ipc.handle('read_registers', () => {
      throw 'Modbus exception: IllegalDataAddress';
    });
    const user = await renderView();
    await connectOverTcp(user);
    await user.click(button('Test: lees eerste 10 holding registers'));
    const error = await screen.findByText('Modbus exception: IllegalDataAddress');
    expect(error).toHaveClass('text-red-400');
    expect(button('Test: lees eerste 10 holding registers')).toBeEnabled();
  });

  it('disables the test button while the read is pending', async () => {
    let answer: (values: number[]) => void = () => {};
    ipc.handle('read_registers', () => new Promise<number[]>((resolve) => (answer = resolve)));
    const user = await renderView();
    await connectOverTcp(user);
    await user.click(button('Test: lees eerste 10 holding registers'));
    expect(button('Test: lees eerste 10 holding registers')).toBeDisabled();
    await act(async () => answer([42]));
    expect(screen.getByText('0x002A')).toBeInTheDocument();
    expect(button('Test: lees eerste 10 holding registers')).toBeEnabled();
  });
});
