// Made-up devices, log points, scan results and console traffic for demo mode.
import type { ScanResult } from '../types';
import { clockTime, partsToText, toHex, type FramePart } from './consoleFrames';
import type { ConsoleDirection, ConsoleEntry } from './connectionStore';

export interface DemoRegister {
  address: number;
  label: string;
  unit: string;
  value: number;
  jitter: number;
}

export interface DemoDevice {
  id: string;
  name: string;
  status: 'online' | 'warning' | 'offline';
  connType: 'tcp' | 'rtu';
  details: string;
  slaveId: number;
  registers: DemoRegister[];
}

export interface DemoLogPoint {
  time: string;
  ts: number;
  'Voltage L1': number;
  Frequency: number;
  'Import kWh': number;
}

export const demoDevices: DemoDevice[] = [
  {
    id: 'demo-1',
    name: 'Eastron SDM72D-M',
    status: 'online',
    connType: 'tcp',
    details: '192.168.68.200:502',
    slaveId: 1,
    registers: [
      { address: 0, label: 'Voltage L1', unit: 'V', value: 230.2, jitter: 2 },
      { address: 6, label: 'Current L1', unit: 'A', value: 12.4, jitter: 1 },
      { address: 12, label: 'Power L1', unit: 'W', value: 2856, jitter: 50 },
      { address: 70, label: 'Frequency', unit: 'Hz', value: 50.02, jitter: 0.05 },
      { address: 72, label: 'Import kWh', unit: 'kWh', value: 14523.7, jitter: 0.1 },
    ],
  },
  {
    id: 'demo-2',
    name: 'Warmtepomp Daikin',
    status: 'warning',
    connType: 'tcp',
    details: '192.168.68.210:502',
    slaveId: 2,
    registers: [
      { address: 0, label: 'Watertemp', unit: '°C', value: 42.5, jitter: 1 },
      { address: 2, label: 'Buitentemp', unit: '°C', value: 7.3, jitter: 0.5 },
      { address: 4, label: 'COP', unit: '', value: 3.2, jitter: 0.2 },
    ],
  },
  {
    id: 'demo-3',
    name: 'Laadpaal ABB Terra',
    status: 'offline',
    connType: 'rtu',
    details: 'COM3 @ 9600-8N1',
    slaveId: 10,
    registers: [
      { address: 0, label: 'Status', unit: '', value: 0, jitter: 0 },
      { address: 2, label: 'Charge Power', unit: 'W', value: 0, jitter: 0 },
    ],
  },
];

/** The value moved by up to half the spread either way, rounded to one decimal (half up). */
export function jitterValue(value: number, spread: number, random: () => number = Math.random): number {
  return Math.round((value + (random() - 0.5) * spread) * 10) / 10;
}

/** Local time of day, HH:MM:SS, `seconds` (a fraction allowed) before `now`. */
export function demoTime(seconds: number, now: Date = new Date()): string {
  return clockTime(new Date(now.getTime() - seconds * 1000));
}

const logPointCount = 500;
const logPointSpacingMs = 3_600;
const logSpanMs = 1_800_000;

export function generateLogPoints(now: number = Date.now(), random: () => number = Math.random): DemoLogPoint[] {
  const start = now - logSpanMs;
  return Array.from({ length: logPointCount }, (_, index) => {
    const ts = start + index * logPointSpacingMs;
    return {
      time: clockTime(new Date(ts)),
      ts,
      'Voltage L1': jitterValue(230.2, 3, random),
      Frequency: jitterValue(50.02, 0.1, random),
      'Import kWh': 14523.7 + index * 0.003,
    };
  });
}

const scanAddresses = [0, 1, 2, 3, 6, 7, 12, 13, 14, 15, 30, 31, 40, 41, 42, 70, 71, 72, 73, 84, 85];

export function generateScanResults(random: () => number = Math.random): ScanResult[] {
  return scanAddresses.map((address) => ({
    function_code: 4,
    address,
    value: Math.floor(random() * 65535),
    data_type_hint: address % 2 === 0 ? 'Float32 (high)' : 'Float32 (low)',
  }));
}

const demoColors = {
  slaveId: '#60A5FA',
  functionCode: '#22C55E',
  address: '#A3A3A3',
  data: '#FAFAFA',
  crc: '#FB923C',
  exception: '#EF4444',
} as const;

// Demo frames carry "XX XX" where a serial frame would carry its CRC.
const crcPlaceholder: FramePart = { text: 'XX XX', color: demoColors.crc };

const demoReadValues = [231.4, 4.82, 2847.5, 49.99, 12.3, 0.87, 1523.2, 230.8, 5.01, 2801.3, 50.01, 11.9];

type DemoEntry = Omit<ConsoleEntry, 'id'>;

function hexWord(word: number): string {
  return `${toHex((word >> 8) & 0xff)} ${toHex(word & 0xff)}`;
}

function framedEntry(
  timestamp: string,
  direction: ConsoleDirection,
  parts: FramePart[],
  description: string,
): DemoEntry {
  return { timestamp, direction, message: partsToText(parts), description, parts };
}

export function generateConsoleEntries(now: Date = new Date(), random: () => number = Math.random): ConsoleEntry[] {
  const request = (seconds: number, slave: number, fc: number, start: number, count: number): DemoEntry =>
    framedEntry(
      demoTime(seconds, now),
      'TX',
      [
        { text: toHex(slave), color: demoColors.slaveId },
        { text: toHex(fc), color: demoColors.functionCode },
        { text: hexWord(start), color: demoColors.address },
        { text: hexWord(count), color: demoColors.data },
        crcPlaceholder,
      ],
      `Read ${count} registers from address ${start}`,
    );

  const response = (seconds: number, slave: number, fc: number, byteCount: number, value: number): DemoEntry => {
    const data = Array.from({ length: byteCount }, () => toHex(Math.floor(random() * 256))).join(' ');
    return framedEntry(
      demoTime(seconds, now),
      'RX',
      [
        { text: toHex(slave), color: demoColors.slaveId },
        { text: toHex(fc), color: demoColors.functionCode },
        { text: toHex(byteCount), color: demoColors.address },
        { text: data, color: demoColors.data },
        crcPlaceholder,
      ],
      `${value.toFixed(1)} (Float32)`,
    );
  };

  const entries: DemoEntry[] = demoReadValues.flatMap((value, index) => [
    request(30 - 2 * index, 1, 3, 2 * index, 2),
    response(30 - 2 * index - 0.5, 1, 3, 4, value),
  ]);
  entries.push(
    request(6, 1, 4, 500, 2),
    framedEntry(
      demoTime(5.5, now),
      'ERROR',
      [
        { text: '01', color: demoColors.slaveId },
        { text: '84', color: demoColors.exception },
        { text: '02', color: demoColors.exception },
        crcPlaceholder,
      ],
      'Exception 02: Illegal Data Address — register 500 bestaat niet',
    ),
    {
      timestamp: demoTime(3, now),
      direction: 'TX',
      message: '0A 03 00 00 00 0A XX XX',
      description: 'Read 10 Holding Registers from address 0 (slave 10)',
    },
    {
      timestamp: demoTime(1, now),
      direction: 'ERROR',
      message: 'Timeout: geen antwoord van slave 10 binnen 1000ms',
      description: 'Controleer kabel, slave ID, en baudrate',
    },
  );
  return entries.map((entry, index) => ({ id: index + 1, ...entry }));
}
