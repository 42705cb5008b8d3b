// The Connect form's texts and rules, apart from the component so that tables of cases can test them.
import type { ConnectionKind, ConnectionProfile, SerialPortEntry } from '../../types';

export type ConnectMode = ConnectionKind;

export const baudRates = [2400, 4800, 9600, 19200, 38400, 57600, 115200] as const;
export const parities = ['None', 'Even', 'Odd'] as const;
export const stopBitChoices = [1, 2] as const;

export interface ConnectForm {
  mode: ConnectMode;
  ipAddress: string;
  tcpPort: string;
  serialPort: string;
  baudRate: number;
  parity: string;
  stopBits: number;
  slaveId: string;
}

export const initialForm: ConnectForm = {
  mode: 'tcp',
  ipAddress: '192.168.68.200',
  tcpPort: '502',
  serialPort: '',
  baudRate: 9600,
  parity: 'None',
  stopBits: 1,
  slaveId: '1',
};

/**
 * A typed text as the page's script reads a number: blanks around it are ignored, an empty text is 0 and
 * anything else gives NaN, which the channel sends as null and the backend then refuses.
 */
export function formNumber(text: string): number {
  return Number(text);
}

/** The local network's ".200" address, or null when the local address is not four dotted parts. */
export function localSuggestion(localAddress: string): string | null {
  const parts = localAddress.split('.');
  return parts.length === 4 ? `${parts.slice(0, 3).join('.')}.200` : null;
}

export interface LinkState {
  status: string;
  connectionType: ConnectionKind | null;
  ip: string;
  port: number;
  portName: string;
  baudRate: number;
  parity: string;
  stopBits: number;
  slaveId: number;
}

function parityLetter(parity: string): string {
  return parity === 'None' ? 'N' : parity.charAt(0);
}

/** The status line of the link the store holds, whichever view opened it. */
export function linkStatusText(link: LinkState): string {
  if (link.status !== 'connected') return 'Niet verbonden';
  if (link.connectionType === 'rtu' || link.connectionType === 'ascii') {
    const label = link.connectionType === 'rtu' ? 'RTU' : 'ASCII';
    return `${label} via ${link.portName} @ ${link.baudRate}-8${parityLetter(link.parity)}${link.stopBits} (Slave ID: ${link.slaveId})`;
  }
  return `Verbonden met ${link.ip}:${link.port}`;
}

/** The form after loading a profile: absent values keep what the form held; the slave id is always taken. */
export function formWithProfile(form: ConnectForm, profile: ConnectionProfile): ConnectForm {
  const next: ConnectForm = { ...form, slaveId: String(profile.slave_id) };
  if (profile.conn_type === 'tcp') {
    next.mode = 'tcp';
    if (profile.tcp_ip) next.ipAddress = profile.tcp_ip;
    if (profile.tcp_port) next.tcpPort = String(profile.tcp_port);
    return next;
  }
  next.mode = profile.conn_type === 'ascii' ? 'ascii' : 'rtu';
  if (profile.rtu_port) next.serialPort = profile.rtu_port;
  if (profile.rtu_baud) next.baudRate = profile.rtu_baud;
  if (profile.rtu_parity) next.parity = profile.rtu_parity;
  if (profile.rtu_stop_bits) next.stopBits = profile.rtu_stop_bits;
  return next;
}

/** A new profile of the form's settings: no id, so every save adds one; only the fields of its mode are set. */
export function profileOfForm(form: ConnectForm, name: string): ConnectionProfile {
  const tcp = form.mode === 'tcp';
  return {
    id: null,
    name,
    conn_type: form.mode,
    tcp_ip: tcp ? form.ipAddress : null,
    tcp_port: tcp ? formNumber(form.tcpPort) : null,
    rtu_port: tcp ? null : form.serialPort,
    rtu_baud: tcp ? null : form.baudRate,
    rtu_parity: tcp ? null : form.parity,
    rtu_stop_bits: tcp ? null : form.stopBits,
    slave_id: formNumber(form.slaveId),
    registers: [],
  };
}

export function isSerialKind(connType: string): boolean {
  return connType === 'rtu' || connType === 'ascii';
}

/** The second line of a profile row: where it connects, then its slave id. */
export function profileDetailText(profile: ConnectionProfile): string {
  const where =
    profile.conn_type === 'tcp'
      ? `${profile.tcp_ip ?? ''}:${profile.tcp_port ?? ''}`
      : `${profile.rtu_port ?? ''} @ ${profile.rtu_baud ?? ''}`;
  return `${where}  ID:${profile.slave_id}`;
}

export function portOptionText(port: SerialPortEntry): string {
  return port.description ? `${port.name} — ${port.description}` : port.name;
}

export interface QuickTestRow {
  address: string;
  hex: string;
  decimal: string;
}

/** One row per value, numbered by position, which is the protocol address when reading from 0. */
export function quickTestRows(values: number[]): QuickTestRow[] {
  return values.map((value, position) => ({
    address: String(position).padStart(5, '0'),
    hex: `0x${value.toString(16).toUpperCase().padStart(4, '0')}`,
    decimal: String(value),
  }));
}
