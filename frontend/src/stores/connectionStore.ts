import { create } from 'zustand';
import { callCommand } from '../bridge';
import type { ConnectionInfo, ConnectionKind, SerialPortEntry } from '../types';
import {
  buildRequestParts,
  buildResponseParts,
  consoleTimestamp,
  functionCodeName,
  partsToText,
  toHex,
  type FramePart,
} from './consoleFrames';

export type ConsoleDirection = 'TX' | 'RX' | 'INFO' | 'ERROR';

export interface ConsoleEntry {
  id: number;
  timestamp: string;
  direction: ConsoleDirection;
  message: string;
  description?: string;
  parts?: FramePart[];
}

export type ConnectionStatus = 'disconnected' | 'connecting' | 'connected' | 'error';

interface LinkFields {
  status: ConnectionStatus;
  connectionType: ConnectionKind | null;
  connectionId: string | null;
  ip: string;
  port: number;
  slaveId: number;
  portName: string;
  baudRate: number;
  parity: string;
  stopBits: number;
  error: string | null;
}

export interface ConnectionState extends LinkFields {
  consoleEntries: ConsoleEntry[];
  nextEntryId: number;
  connections: ConnectionInfo[];
  addConsoleEntry: (direction: ConsoleDirection, message: string, description?: string, parts?: FramePart[]) => void;
  clearConsole: () => void;
  listSerialPorts: () => Promise<SerialPortEntry[]>;
  refreshConnections: () => Promise<void>;
  connectTcp: (ip: string, port: number, slaveId: number) => Promise<void>;
  connectRtu: SerialConnect;
  connectAscii: SerialConnect;
  disconnectAll: () => Promise<void>;
  readRegisters: (functionCode: number, startAddress: number, count: number) => Promise<number[]>;
  writeRegister: (address: number, value: number) => Promise<void>;
  writeCoil: (address: number, value: boolean) => Promise<void>;
  writeMultipleRegisters: (address: number, values: number[]) => Promise<void>;
}

type SerialConnect = (
  portName: string,
  baudRate: number,
  dataBits: number,
  parity: string,
  stopBits: number,
  slaveId: number,
) => Promise<void>;

const consoleLimit = 500;

const linkDefaults: LinkFields = {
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

// One copy of the list per entry, however full it is.
function withEntryInFront(entry: ConsoleEntry, entries: ConsoleEntry[]): ConsoleEntry[] {
  const kept = Math.min(entries.length, consoleLimit - 1);
  const next = new Array<ConsoleEntry>(kept + 1);
  next[0] = entry;
  for (let index = 0; index < kept; index++) next[index + 1] = entries[index];
  return next;
}

// The data bits always print as 8, whatever was asked for.
function serialLinkText(portName: string, baudRate: number, parity: string, stopBits: number, ascii: boolean): string {
  const parityLetter = parity === 'None' ? 'N' : parity.charAt(0);
  return `${portName} @ ${baudRate}-8${parityLetter}${stopBits}${ascii ? ' (ASCII)' : ''}`;
}

function endpointText(connectionType: ConnectionKind | null, ip: string, port: number, portName: string): string {
  if (connectionType === 'rtu') return `RTU ${portName}`;
  if (connectionType === 'ascii') return `ASCII ${portName}`;
  return `${ip}:${port}`;
}

export const useConnectionStore = create<ConnectionState>()((set, get) => {
  const addConsoleEntry: ConnectionState['addConsoleEntry'] = (direction, message, description, parts) =>
    set((state) => {
      const entry: ConsoleEntry = { id: state.nextEntryId, timestamp: consoleTimestamp(), direction, message };
      if (description !== undefined) entry.description = description;
      if (parts !== undefined) entry.parts = parts;
      return { consoleEntries: withEntryInFront(entry, state.consoleEntries), nextEntryId: state.nextEntryId + 1 };
    });

  const refreshConnections = async (): Promise<void> => {
    try {
      const connections = await callCommand<ConnectionInfo[]>('list_connections');
      set({ connections });
    } catch {
      // The list stays as last seen; the next refresh tries again.
    }
  };

  const failConnect = (error: unknown): void => {
    const text = String(error);
    set({ status: 'error', error: text });
    addConsoleEntry('ERROR', text);
  };

  const connectSerial =
    (kind: 'rtu' | 'ascii'): SerialConnect =>
    async (portName, baudRate, dataBits, parity, stopBits, slaveId) => {
      const label = kind === 'ascii' ? 'ASCII' : 'RTU';
      set({ status: 'connecting', error: null });
      const link = serialLinkText(portName, baudRate, parity, stopBits, kind === 'ascii');
      addConsoleEntry('INFO', `Connecting ${label} ${link} (Slave ID: ${slaveId})...`);
      let connectionId: string;
      try {
        connectionId = await callCommand<string>(`connect_${kind}`, {
          portName,
          baudRate,
          dataBits,
          parity,
          stopBits,
          slaveId,
        });
      } catch (error) {
        failConnect(error);
        return;
      }
      set({
        status: 'connected',
        connectionType: kind,
        connectionId,
        portName,
        baudRate,
        parity,
        stopBits,
        slaveId,
        error: null,
      });
      addConsoleEntry('INFO', `Connected ${label} ${link} [${connectionId.slice(0, 8)}]`);
      await refreshConnections();
    };

  // A write's TX text, the call, and its INFO text; a failure is logged and passed on.
  const runWrite = async (request: string, command: string, args: object, confirmation: string): Promise<void> => {
    addConsoleEntry('TX', request);
    try {
      await callCommand(command, { ...args, connectionId: null });
    } catch (error) {
      addConsoleEntry('ERROR', String(error));
      throw error;
    }
    addConsoleEntry('INFO', confirmation);
  };

  return {
    ...linkDefaults,
    consoleEntries: [],
    nextEntryId: 1,
    connections: [],

    addConsoleEntry,

    clearConsole: () => set({ consoleEntries: [], nextEntryId: 1 }),

    listSerialPorts: () => callCommand<SerialPortEntry[]>('list_serial_ports'),

    refreshConnections,

    connectTcp: async (ip, port, slaveId) => {
      set({ status: 'connecting', error: null });
      addConsoleEntry('INFO', `Connecting to ${ip}:${port} (Slave ID: ${slaveId})...`);
      let connectionId: string;
      try {
        connectionId = await callCommand<string>('connect_tcp', { ip, port, slaveId });
      } catch (error) {
        failConnect(error);
        return;
      }
      set({ status: 'connected', connectionType: 'tcp', connectionId, ip, port, slaveId, error: null });
      addConsoleEntry('INFO', `Connected to ${ip}:${port} [${connectionId.slice(0, 8)}]`);
      await refreshConnections();
    },

    connectRtu: connectSerial('rtu'),

    connectAscii: connectSerial('ascii'),

    disconnectAll: async () => {
      const { connectionType, ip, port, portName, connectionId } = get();
      try {
        await callCommand('disconnect', { connectionId });
      } catch {
        // Nothing to undo: the refresh below shows which links are still open.
      }
      addConsoleEntry('INFO', `Disconnected from ${endpointText(connectionType, ip, port, portName)}`);
      set(linkDefaults);
      await refreshConnections();
    },

    readRegisters: async (functionCode, startAddress, count) => {
      const { slaveId, connectionType } = get();
      const serial = connectionType === 'rtu' || connectionType === 'ascii';
      const request = buildRequestParts(slaveId, functionCode, startAddress, count, serial);
      addConsoleEntry(
        'TX',
        partsToText(request),
        `Read ${count} ${functionCodeName(functionCode)} from address ${startAddress}`,
        request,
      );
      let values: number[];
      try {
        values = await callCommand<number[]>('read_registers', {
          functionCode,
          startAddress,
          count,
          connectionId: null,
        });
      } catch (error) {
        addConsoleEntry('ERROR', String(error));
        throw error;
      }
      const response = buildResponseParts(slaveId, functionCode, values, serial);
      addConsoleEntry('RX', partsToText(response), `${values.length} registers received`, response);
      return values;
    },

    writeRegister: (address, value) =>
      runWrite(
        `FC06 Write Register @${address} = ${value} (0x${toHex(value, 4)})`,
        'write_single_register',
        { address, value },
        `Write OK: register ${address} = ${value}`,
      ),

    writeCoil: (address, value) =>
      runWrite(
        `FC05 Write Coil @${address} = ${value}`,
        'write_single_coil',
        { address, value },
        `Write OK: coil ${address} = ${value}`,
      ),

    writeMultipleRegisters: (address, values) =>
      runWrite(
        `FC16 Write ${values.length} registers @${address}`,
        'write_multiple_registers',
        { address, values },
        `Write OK: ${values.length} registers from ${address}`,
      ),
  };
});
