import { describe, expect, it } from 'vitest';
import { initialForm, scanCall } from './discoverForm';

describe('scanCall', () => {
  it('sends the network range as typed and the port and time-out as numbers', () => {
    expect(scanCall('tcp', { ...initialForm, firstAddress: ' 127.0.0.1', lastAddress: '127.0.0.30 ', tcpPort: '1502' })).toEqual({
      command: 'scan_tcp_network',
      args: { ipRangeStart: ' 127.0.0.1', ipRangeEnd: '127.0.0.30 ', port: 1502, timeoutMs: 1000 },
    });
  });

  it.each([
    ['', '', 0, 0],
    ['abc', '1e3', null, 1000],
    ['70000', '-5', 70000, -5],
  ])('sends the port %j and time-out %j as %j and %j, for the backend to judge', (port, timeout, sentPort, sentTimeout) => {
    const { args } = scanCall('tcp', { ...initialForm, tcpPort: port, tcpTimeout: timeout });
    expect([args.port, args.timeoutMs]).toEqual([sentPort, sentTimeout]);
  });

  it('sends the serial settings and the id range unchanged, also an end below the start', () => {
    const form = {
      ...initialForm,
      serialPort: '/dev/pts/4',
      baudRate: 19200,
      parity: 'Even',
      stopBits: 2,
      firstSlaveId: '5',
      lastSlaveId: '3',
      serialTimeout: ' 250 ',
    };
    expect(scanCall('rtu', form)).toEqual({
      command: 'scan_rtu_slaves',
      args: { portName: '/dev/pts/4', baudRate: 19200, parity: 'Even', stopBits: 2, startId: 5, endId: 3, timeoutMs: 250 },
    });
  });
});
