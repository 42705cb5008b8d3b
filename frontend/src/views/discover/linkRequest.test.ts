import { describe, expect, it } from 'vitest';
import { linkRequest, type ConnectButtonProps } from './linkRequest';

describe('linkRequest', () => {
  it.each<[string, ConnectButtonProps, ReturnType<typeof linkRequest>]>([
    ['a found network device', { mode: 'tcp', ip: '127.0.0.5', port: 502, slaveId: 1 }, { kind: 'tcp', ip: '127.0.0.5', port: 502, slaveId: 1 }],
    ['a network device without address', { mode: 'tcp', ip: '', port: 502, slaveId: 1 }, null],
    ['a network device on port 0', { mode: 'tcp', ip: '127.0.0.5', port: 0, slaveId: 1 }, null],
    [
      'a serial device with the form settings',
      { mode: 'rtu', slaveId: 4, rtuPort: '/dev/pts/3', baudRate: 19200, parity: 'Even', stopBits: 2 },
      { kind: 'rtu', portName: '/dev/pts/3', baudRate: 19200, dataBits: 8, parity: 'Even', stopBits: 2, slaveId: 4 },
    ],
    [
      'a serial device with settings missing',
      { mode: 'rtu', slaveId: 4, rtuPort: 'COM3' },
      { kind: 'rtu', portName: 'COM3', baudRate: 9600, dataBits: 8, parity: 'None', stopBits: 1, slaveId: 4 },
    ],
    ['a serial device without port', { mode: 'rtu', slaveId: 4, rtuPort: '', baudRate: 9600 }, null],
  ])('%s', (_case, props, request) => {
    expect(linkRequest(props)).toEqual(request);
  });
});
