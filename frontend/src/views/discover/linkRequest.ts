// What "Verbinden" on a found device asks of the connection store, or nothing when a setting is missing.

export interface ConnectButtonProps {
  mode: 'tcp' | 'rtu';
  ip?: string;
  port?: number;
  slaveId: number;
  rtuPort?: string;
  baudRate?: number;
  parity?: string;
  stopBits?: number;
}

export type LinkRequest =
  | { kind: 'tcp'; ip: string; port: number; slaveId: number }
  | {
      kind: 'rtu';
      portName: string;
      baudRate: number;
      dataBits: number;
      parity: string;
      stopBits: number;
      slaveId: number;
    };

export function linkRequest({ mode, ip, port, slaveId, rtuPort, baudRate, parity, stopBits }: ConnectButtonProps): LinkRequest | null {
  if (mode === 'tcp') return ip && port ? { kind: 'tcp', ip, port, slaveId } : null;
  if (!rtuPort) return null;
  return {
    kind: 'rtu',
    portName: rtuPort,
    baudRate: baudRate ?? 9600,
    dataBits: 8,
    parity: parity ?? 'None',
    stopBits: stopBits ?? 1,
    slaveId,
  };
}
