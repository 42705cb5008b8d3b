import { describe, expect, it } from 'vitest';
import { profileRecord as profile } from '../../test/records';
import type { ConnectionProfile } from '../../types';
import {
  formNumber,
  formWithProfile,
  initialForm,
  linkStatusText,
  localSuggestion,
  portOptionText,
  profileDetailText,
  profileOfForm,
  quickTestRows,
  type ConnectForm,
  type LinkState,
} from './connectForm';

const link = (fields: Partial<LinkState>): LinkState => ({
  status: 'connected',
  connectionType: 'tcp',
  ip: '',
  port: 502,
  portName: '',
  baudRate: 9600,
  parity: 'None',
  stopBits: 1,
  slaveId: 1,
  ...fields,
});

describe('formNumber', () => {
  it.each([
    ['502', 502],
    [' 1502 ', 1502],
    ['', 0],
    ['   ', 0],
    ['70000', 70000],
    ['abc', NaN],
    ['5 0', NaN],
  ])('reads %j as %s', (text, number) => {
    expect(formNumber(text)).toBe(number);
  });
});

describe('localSuggestion', () => {
  it.each([
    ['10.0.0.5', '10.0.0.200'],
    ['192.168.1.37', '192.168.1.200'],
    ['10.0.5', null],
    ['1.2.3.4.5', null],
    ['', null],
  ])('turns %j into %j', (local, suggestion) => {
    expect(localSuggestion(local)).toBe(suggestion);
  });
});

describe('linkStatusText', () => {
  it.each<[Partial<LinkState>, string]>([
    [{ status: 'disconnected' }, 'Niet verbonden'],
    [{ status: 'connecting' }, 'Niet verbonden'],
    [{ status: 'error', connectionType: 'rtu' }, 'Niet verbonden'],
    [{ ip: '192.168.68.200', port: 502 }, 'Verbonden met 192.168.68.200:502'],
    [
      { connectionType: 'rtu', portName: 'COM3', baudRate: 9600, parity: 'Even', stopBits: 1, slaveId: 5 },
      'RTU via COM3 @ 9600-8E1 (Slave ID: 5)',
    ],
    [
      { connectionType: 'ascii', portName: '/dev/ttyUSB0', baudRate: 19200, parity: 'Odd', stopBits: 2, slaveId: 7 },
      'ASCII via /dev/ttyUSB0 @ 19200-8O2 (Slave ID: 7)',
    ],
    [{ connectionType: 'rtu', portName: 'COM4', parity: 'None' }, 'RTU via COM4 @ 9600-8N1 (Slave ID: 1)'],
  ])('%j reads %j', (fields, text) => {
    expect(linkStatusText(link(fields))).toBe(text);
  });
});

describe('formWithProfile', () => {
  const held: ConnectForm = {
    mode: 'rtu',
    ipAddress: '10.1.1.1',
    tcpPort: '1502',
    serialPort: 'COM9',
    baudRate: 19200,
    parity: 'Odd',
    stopBits: 2,
    slaveId: '4',
  };

  it.each<[string, Partial<ConnectionProfile>, Partial<ConnectForm>]>([
    ['a full tcp profile', { tcp_ip: '127.0.0.9', tcp_port: 5020, slave_id: 3 }, { mode: 'tcp', ipAddress: '127.0.0.9', tcpPort: '5020', slaveId: '3' }],
    ['a tcp profile without address or port', { tcp_ip: '', tcp_port: null, slave_id: 2 }, { mode: 'tcp', slaveId: '2' }],
    ['a tcp profile with port 0', { tcp_ip: null, tcp_port: 0 }, { mode: 'tcp', slaveId: '1' }],
    [
      'an ascii profile',
      { conn_type: 'ascii', rtu_port: 'COM3', rtu_baud: 4800, rtu_parity: 'Even', rtu_stop_bits: 1, slave_id: 9 },
      { mode: 'ascii', serialPort: 'COM3', baudRate: 4800, parity: 'Even', stopBits: 1, slaveId: '9' },
    ],
    ['an rtu profile without serial values', { conn_type: 'rtu', rtu_port: '', rtu_baud: 0, rtu_stop_bits: 0 }, { mode: 'rtu', slaveId: '1' }],
    ['a profile of an unknown kind', { conn_type: 'serial', rtu_port: '/dev/pts/3', slave_id: 6 }, { mode: 'rtu', serialPort: '/dev/pts/3', slaveId: '6' }],
  ])('%s changes only the fields it holds', (_case, fields, changed) => {
    expect(formWithProfile(held, profile(fields))).toEqual({ ...held, ...changed });
  });
});

describe('profileOfForm', () => {
  it('keeps the tcp fields of a tcp form and no serial fields', () => {
    const form = { ...initialForm, ipAddress: '127.0.0.5', tcpPort: ' 1502 ', slaveId: '3' };
    expect(profileOfForm(form, 'Meter')).toEqual(
      profile({ id: null, name: 'Meter', conn_type: 'tcp', tcp_ip: '127.0.0.5', tcp_port: 1502, slave_id: 3 }),
    );
  });

  it('keeps the serial fields of an ascii form and no tcp fields', () => {
    const form: ConnectForm = { ...initialForm, mode: 'ascii', serialPort: 'COM3', baudRate: 2400, parity: 'Even', stopBits: 2 };
    expect(profileOfForm(form, 'Bus')).toEqual(
      profile({
        id: null,
        name: 'Bus',
        conn_type: 'ascii',
        rtu_port: 'COM3',
        rtu_baud: 2400,
        rtu_parity: 'Even',
        rtu_stop_bits: 2,
      }),
    );
  });

  it('turns texts that are not numbers into NaN, which the channel sends as null', () => {
    const saved = profileOfForm({ ...initialForm, tcpPort: 'abc', slaveId: 'x' }, 'Meter');
    expect(JSON.parse(JSON.stringify(saved))).toMatchObject({ tcp_port: null, slave_id: null });
  });
});

describe('row texts', () => {
  it.each<[Partial<ConnectionProfile>, string]>([
    [{ tcp_ip: '192.168.68.200', tcp_port: 502, slave_id: 1 }, '192.168.68.200:502  ID:1'],
    [{ conn_type: 'rtu', rtu_port: 'COM3', rtu_baud: 9600, slave_id: 5 }, 'COM3 @ 9600  ID:5'],
    [{ conn_type: 'ascii', rtu_port: 'COM4', rtu_baud: 19200, slave_id: 2 }, 'COM4 @ 19200  ID:2'],
  ])('a profile %j reads %j', (fields, text) => {
    expect(profileDetailText(profile(fields))).toBe(text);
  });

  it.each([
    [{ name: 'COM3', description: 'USB-RS485', manufacturer: 'FTDI' }, 'COM3 — USB-RS485'],
    [{ name: 'COM1', description: '', manufacturer: '' }, 'COM1'],
  ])('a port %j is offered as %j', (port, text) => {
    expect(portOptionText(port)).toBe(text);
  });

  it('numbers the quick test values from 0 and writes them in hex and decimal', () => {
    expect(quickTestRows([0, 1, 10, 513, 65535])).toEqual([
      { address: '00000', hex: '0x0000', decimal: '0' },
      { address: '00001', hex: '0x0001', decimal: '1' },
      { address: '00002', hex: '0x000A', decimal: '10' },
      { address: '00003', hex: '0x0201', decimal: '513' },
      { address: '00004', hex: '0xFFFF', decimal: '65535' },
    ]);
  });
});
