import type { ByteOrder } from '../../values/byteOrder';
import { toHex } from '../../stores/consoleFrames';
import { encodeFloat32 } from '../../values/decode';

export type WriteDataType = 'UInt16' | 'Int16' | 'Float32' | 'Bool';

/** What a write sends, worked out once from the typed text, for the dialog and the write alike. */
export type WritePlan =
  | { kind: 'coil'; state: boolean }
  | { kind: 'register'; word: number }
  | { kind: 'float'; single: number; words: [number, number] };

/** On unless the text is exactly "0" or "false" in any letter case. */
export function coilState(text: string): boolean {
  return !(text === '0' || text.toLowerCase() === 'false');
}

/** The decimal integer at the start (blanks, a sign, digits), as a word; 0 when there is none. */
export function int16Word(text: string): number {
  const n = parseInt(text, 10);
  if (Number.isNaN(n)) return 0;
  return n < 0 ? (n + 65536) & 0xffff : n & 0xffff;
}

/** The whole text as a number ("0x" and exponent forms too), cut toward zero; 0 when it is none. */
export function uint16Word(text: string): number {
  const n = Number(text);
  return Number.isNaN(n) ? 0 : Math.trunc(n) & 0xffff;
}

/** The longest decimal number at the start, to the nearest single; NaN when there is none. A decimal comma
 * ends the number. */
export function float32Value(text: string): number {
  return Math.fround(parseFloat(text));
}

export function planWrite(dataType: WriteDataType, text: string, order: ByteOrder): WritePlan {
  switch (dataType) {
    case 'Bool':
      return { kind: 'coil', state: coilState(text) };
    case 'Float32': {
      const single = float32Value(text);
      return { kind: 'float', single, words: encodeFloat32(single, order) };
    }
    case 'Int16':
      return { kind: 'register', word: int16Word(text) };
    case 'UInt16':
      return { kind: 'register', word: uint16Word(text) };
  }
}

/** The function code of the write as the dialog names it. */
export function writeFunctionText(dataType: WriteDataType): string {
  if (dataType === 'Bool') return 'FC05';
  if (dataType === 'Float32') return 'FC16';
  return 'FC06';
}

/** Coils count from 1, registers from 40001. */
export function writeDataModelAddress(dataType: WriteDataType, address: number): number {
  return dataType === 'Bool' ? address + 1 : address + 40001;
}

/** The bytes sent, as the dialog shows them; a float always in ABCD order. */
export function writeValueBytes(plan: WritePlan): string {
  switch (plan.kind) {
    case 'coil':
      return plan.state ? 'FF00' : '0000';
    case 'register':
      return toHex(plan.word, 4);
    case 'float': {
      const [high, low] = encodeFloat32(plan.single, 'ABCD');
      return toHex(high, 4) + toHex(low, 4);
    }
  }
}

export function protocolAddressHex(address: number): string {
  return toHex(address, 4);
}

export interface LinkDescription {
  connectionType: string | null;
  ip: string;
  port: number;
  portName: string;
}

export function deviceText({ connectionType, ip, port, portName }: LinkDescription): string {
  if (connectionType === 'rtu') return `RTU ${portName}`;
  if (connectionType === 'ascii') return `ASCII ${portName}`;
  return `TCP ${ip}:${port}`;
}
