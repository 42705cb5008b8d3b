import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectionStore } from '../stores/connectionStore';
import { useDemoStore } from '../stores/demoStore';
import { installFakeIpc, type FakeIpc } from '../test/fakeIpc';
import { useFakeTimers } from '../test/fakeTimers';
import { profileRecord } from '../test/records';
import type { ConnectionInfo, ConnectionProfile } from '../types';
import { Sidebar } from './Sidebar';

const profile = (fields: Partial<ConnectionProfile>) => profileRecord({ id: fields.name ?? 'p', ...fields });

const link = (id: string, conn_type: ConnectionInfo['conn_type'], details: string, slave_id: number): ConnectionInfo => ({
  id,
  conn_type,
  details,
  slave_id,
  status: 'connected',
});

let links: ConnectionInfo[];
let profiles: ConnectionProfile[];
let ipc: FakeIpc;

// The backend's side of a serial connect: the new link is listed with its settings.
function openSerial(kind: 'rtu' | 'ascii') {
  return (args: { portName: string; baudRate: number; parity: string; stopBits: number; slaveId: number }) => {
    const parity = args.parity === 'None' ? 'N' : args.parity[0];
    const suffix = kind === 'ascii' ? ' (ASCII)' : '';
    const id = `${kind}-${links.length + 1}-0000-0000`;
    links.push(link(id, kind, `${args.portName} @ ${args.baudRate}-8${parity}${args.stopBits}${suffix}`, args.slaveId));
    return id;
  };
}

beforeEach(() => {
  useFakeTimers();
  useConnectionStore.setState(useConnectionStore.getInitialState(), true);
  useDemoStore.setState({ active: false });
  links = [];
  profiles = [];
  ipc = installFakeIpc({
    list_connections: () => links,
    list_profiles: () => profiles,
    connect_tcp: () => 'tcp-0000-0000',
    connect_rtu: openSerial('rtu'),
    connect_ascii: openSerial('ascii'),
  });
});


const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const countOf = (command: string) => ipc.calls.filter((call) => call.command === command).length;
const connectCalls = () => ipc.calls.filter((call) => call.command.startsWith('connect_'));
const section = (heading: string) => screen.getByRole('heading', { name: heading }).closest('section')!;
const rowOf = (text: string) => screen.getByText(text).closest('li')!;

async function renderSidebar() {
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<Sidebar />);
  await settle();
  return user;
}

describe('Sidebar', () => {
  it('shows the brand and the version, and reads "Geen verbindingen" without links or demo mode', async () => {
    await renderSidebar();
    expect(screen.getByText('Diagnostics')).toBeInTheDocument();
    expect(screen.getByText('v0.1.0')).toBeInTheDocument();
    expect(within(section('Verbindingen')).getByText('Geen verbindingen')).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Profielen' })).not.toBeInTheDocument();
  });

  it('lists the demo devices above the open links while demo mode is on', async () => {
    links = [link('a', 'tcp', '127.0.0.10:1502', 3), link('b', 'ascii', '/dev/pts/4 @ 9600-8N1 (ASCII)', 5)];
    await renderSidebar();
    act(() => useDemoStore.getState().toggle());
    const rows = within(section('Verbindingen')).getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual([
      'Eastron SDM72D-M192.168.68.200:502',
      'Warmtepomp Daikin192.168.68.210:502',
      'Laadpaal ABB TerraCOM3 @ 9600-8N1',
      '127.0.0.10:1502ID: 3',
      '/dev/pts/4 @ 9600-8N1 (ASCII)ID: 5',
    ]);
    const marks = rows.map((row) => [
      within(row).getByRole('img', { name: /online|warning|offline/ }).getAttribute('aria-label'),
      within(row).getByRole('img', { name: /serial|tcp/ }).getAttribute('aria-label'),
    ]);
    expect(marks).toEqual([
      ['online', 'tcp'],
      ['warning', 'tcp'],
      ['offline', 'serial'],
      ['online', 'tcp'],
      ['online', 'serial'],
    ]);

    act(() => useDemoStore.getState().toggle());
    expect(within(section('Verbindingen')).getAllByRole('listitem')).toHaveLength(2);
  });

  it('marks the profiles whose link is open', async () => {
    links = [link('a', 'tcp', '127.0.0.10:1502', 1)];
    profiles = [
      profile({ name: 'Kast A', tcp_ip: '127.0.0.10', tcp_port: 1502 }),
      profile({ name: 'Kast B', tcp_ip: '127.0.0.11', tcp_port: 1502 }),
      profile({ name: 'Bus', conn_type: 'rtu', rtu_port: '/dev/pts/4', rtu_baud: 9600 }),
    ];
    await renderSidebar();
    const rows = within(section('Profielen')).getAllByRole('listitem');
    expect(rows.map((row) => [row.textContent, within(row).getByRole('img').getAttribute('aria-label')])).toEqual([
      ['Kast A', 'online'],
      ['Kast B', 'offline'],
      ['Bus', 'offline'],
    ]);
    expect(rows[0]).toHaveAttribute('title', 'Dubbelklik om te verbinden');
    expect(within(rows[0]).getByText('Kast A')).toHaveClass('text-neutral-300');
    expect(within(rows[1]).getByText('Kast B')).toHaveClass('text-neutral-500');
  });

  it('counts a TCP profile without address as connected by its slave id, and a double-click then does nothing', async () => {
    links = [link('a', 'tcp', '127.0.0.20:502', 4)];
    profiles = [profile({ name: 'Zonder adres', slave_id: 4 })];
    const user = await renderSidebar();
    expect(within(rowOf('Zonder adres')).getByRole('img', { name: 'online' })).toBeInTheDocument();
    const callsBefore = ipc.calls.length;
    await user.dblClick(screen.getByText('Zonder adres'));
    await settle();
    expect(ipc.calls).toHaveLength(callsBefore);
  });

  it('opens a serial profile with its parity and stop bits', async () => {
    profiles = [
      profile({ name: 'Meter COM3', conn_type: 'rtu', rtu_port: 'COM3', rtu_baud: 9600, rtu_parity: 'Even', rtu_stop_bits: 2 }),
    ];
    const user = await renderSidebar();
    await user.click(screen.getByText('Meter COM3'));
    expect(connectCalls()).toEqual([]);
    await user.dblClick(screen.getByText('Meter COM3'));
    await settle();
    expect(connectCalls()).toEqual([
      {
        command: 'connect_rtu',
        args: { portName: 'COM3', baudRate: 9600, dataBits: 8, parity: 'Even', stopBits: 2, slaveId: 1 },
      },
    ]);
    expect(within(section('Verbindingen')).getByText('COM3 @ 9600-8E2')).toBeInTheDocument();
    expect(within(rowOf('Meter COM3')).getByRole('img', { name: 'online' })).toBeInTheDocument();
  });

  it('opens an ascii profile as an rtu link, with the serial defaults', async () => {
    profiles = [profile({ name: 'ASCII meter', conn_type: 'ascii', rtu_port: '/dev/pts/7', rtu_baud: 19200, slave_id: 9 })];
    const user = await renderSidebar();
    await user.dblClick(screen.getByText('ASCII meter'));
    await settle();
    expect(connectCalls()).toEqual([
      {
        command: 'connect_rtu',
        args: { portName: '/dev/pts/7', baudRate: 19200, dataBits: 8, parity: 'None', stopBits: 1, slaveId: 9 },
      },
    ]);
    const row = within(section('Verbindingen')).getByRole('listitem');
    expect(row).toHaveTextContent(/^\/dev\/pts\/7 @ 19200-8N1ID: 9$/);
    expect(within(row).getByRole('img', { name: 'serial' })).toBeInTheDocument();
  });

  it.each([
    ['a TCP profile without port', profile({ name: 'P', tcp_ip: '127.0.0.30', tcp_port: null })],
    ['a TCP profile with port 0', profile({ name: 'P', tcp_ip: '127.0.0.30', tcp_port: 0 })],
    ['a serial profile without port', profile({ name: 'P', conn_type: 'rtu', rtu_baud: 9600, slave_id: 2 })],
    ['a serial profile without baud rate', profile({ name: 'P', conn_type: 'rtu', rtu_port: '/dev/pts/3', slave_id: 2 })],
    ['a profile of an unknown kind', profile({ name: 'P', conn_type: 'usb', rtu_port: '/dev/pts/3', rtu_baud: 9600, slave_id: 2 })],
  ])('connects nothing for %s but refreshes the links', async (_case, candidate) => {
    links = [link('a', 'tcp', '127.0.0.10:502', 1), link('b', 'rtu', '/dev/pts/1 @ 9600-8N1', 1)].filter(
      (open) => open.slave_id !== candidate.slave_id,
    );
    profiles = [candidate];
    const user = await renderSidebar();
    const refreshes = countOf('list_connections');
    await user.dblClick(screen.getByText('P'));
    await settle();
    expect(connectCalls()).toEqual([]);
    expect(countOf('list_connections')).toBe(refreshes + 1);
  });

  it('refreshes both lists at mount and every 5 s, without waiting for earlier answers', async () => {
    ipc.handle('list_connections', () => new Promise(() => {}));
    const { unmount } = render(<Sidebar />);
    await settle();
    const counts = () => [countOf('list_connections'), countOf('list_profiles')];
    expect(counts()).toEqual([1, 1]);
    await act(() => vi.advanceTimersByTimeAsync(4999));
    expect(counts()).toEqual([1, 1]);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(counts()).toEqual([2, 2]);
    await act(() => vi.advanceTimersByTimeAsync(10000));
    expect(counts()).toEqual([4, 4]);
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(10000));
    expect(counts()).toEqual([4, 4]);
  });

  it('keeps the last profiles when listing them fails', async () => {
    profiles = [profile({ name: 'Blijft staan', tcp_ip: '127.0.0.40', tcp_port: 502 })];
    await renderSidebar();
    ipc.handle('list_profiles', () => {
      throw 'database is locked';
    });
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(screen.getByText('Blijft staan')).toBeInTheDocument();
  });
});
