// The Discover form's values and the scan command they make.
import { scanNumber, type DiscoverMode } from './discoverTexts';

export const baudRates = [2400, 4800, 9600, 19200, 38400, 57600, 115200] as const;
export const parities = ['None', 'Even', 'Odd'] as const;
export const stopBitChoices = [1, 2] as const;

export interface DiscoverForm {
  firstAddress: string;
  lastAddress: string;
  tcpPort: string;
  tcpTimeout: string;
  serialPort: string;
  baudRate: number;
  parity: string;
  stopBits: number;
  firstSlaveId: string;
  lastSlaveId: string;
  serialTimeout: string;
}

export const initialForm: DiscoverForm = {
  firstAddress: '192.168.68.1',
  lastAddress: '192.168.68.254',
  tcpPort: '502',
  tcpTimeout: '1000',
  serialPort: '',
  baudRate: 9600,
  parity: 'None',
  stopBits: 1,
  firstSlaveId: '1',
  lastSlaveId: '247',
  serialTimeout: '500',
};

export interface ScanCall {
  command: 'scan_tcp_network' | 'scan_rtu_slaves';
  args: Record<string, string | number | null>;
}

/** The scan of the mode with the form's texts; the backend alone judges them, addresses go out as typed. */
export function scanCall(mode: DiscoverMode, form: DiscoverForm): ScanCall {
  if (mode === 'tcp') {
    return {
      command: 'scan_tcp_network',
      args: {
        ipRangeStart: form.firstAddress,
        ipRangeEnd: form.lastAddress,
        port: scanNumber(form.tcpPort),
        timeoutMs: scanNumber(form.tcpTimeout),
      },
    };
  }
  return {
    command: 'scan_rtu_slaves',
    args: {
      portName: form.serialPort,
      baudRate: form.baudRate,
      parity: form.parity,
      stopBits: form.stopBits,
      startId: scanNumber(form.firstSlaveId),
      endId: scanNumber(form.lastSlaveId),
      timeoutMs: scanNumber(form.serialTimeout),
    },
  };
}
