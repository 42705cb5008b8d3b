import { describe, expect, it } from 'vitest';
import { profileRecord } from '../test/records';
import type { ConnectionInfo, ConnectionProfile } from '../types';
import { profileIsConnected } from './profileLinks';

const profile = (fields: Partial<ConnectionProfile>) => profileRecord({ id: 'p', ...fields });

const links: ConnectionInfo[] = [
  { id: 'a', conn_type: 'tcp', details: '127.0.0.10:1502', slave_id: 1, status: 'connected' },
  { id: 'b', conn_type: 'rtu', details: '/dev/pts/4 @ 19200-8E1', slave_id: 7, status: 'connected' },
];

describe('profileIsConnected', () => {
  it.each([
    ['tcp: same address and slave id', profile({ tcp_ip: '127.0.0.10', tcp_port: 502 }), true],
    ['tcp: the port is not compared', profile({ tcp_ip: '127.0.0.10', tcp_port: 9999 }), true],
    ['tcp: address as a plain substring', profile({ tcp_ip: '127.0.0.1' }), true],
    ['tcp: other slave id', profile({ tcp_ip: '127.0.0.10', slave_id: 2 }), false],
    ['tcp: other address', profile({ tcp_ip: '127.0.0.11' }), false],
    ['tcp without address: any link with the slave id', profile({ slave_id: 7 }), true],
    ['tcp matches on its address, not on its serial port', profile({ rtu_port: '/dev/pts/4', slave_id: 7, tcp_ip: '127.0.0.9' }), false],
    ['rtu: port and slave id, speed not compared', profile({ conn_type: 'rtu', rtu_port: '/dev/pts/4', rtu_baud: 9600, slave_id: 7 }), true],
    ['ascii: matched like rtu', profile({ conn_type: 'ascii', rtu_port: '/dev/pts/4', slave_id: 7 }), true],
    ['rtu: the address of a tcp link does not count', profile({ conn_type: 'rtu', rtu_port: '/dev/pts/9', tcp_ip: '127.0.0.10' }), false],
    ['rtu without port: any link with the slave id', profile({ conn_type: 'rtu', slave_id: 1 }), true],
  ])('%s', (_case, candidate, connected) => {
    expect(profileIsConnected(candidate, links)).toBe(connected);
  });

  it('is false without open links', () => {
    expect(profileIsConnected(profile({}), [])).toBe(false);
  });
});
