// The traffic console's texts: time stamps and the Modbus frames that the front end rebuilds from a read's
// parameters and answer (the frames are not captured from the line).

export interface FramePart {
  text: string;
  color: string;
}

export const frameColors = {
  slaveId: '#3B82F6',
  functionCode: '#22C55E',
  data: '#FAFAFA',
  crc: '#FB923C',
} as const;

export const functionCodeNames: Record<number, string> = {
  1: 'Coils',
  2: 'Discrete Inputs',
  3: 'Holding Registers',
  4: 'Input Registers',
};

export function functionCodeName(functionCode: number): string {
  return functionCodeNames[functionCode] ?? `FC${functionCode}`;
}

function pad(value: number, width: number): string {
  return String(value).padStart(width, '0');
}

/** Local time of day as HH:MM:SS. */
export function clockTime(date: Date): string {
  return `${pad(date.getHours(), 2)}:${pad(date.getMinutes(), 2)}:${pad(date.getSeconds(), 2)}`;
}

/** Local time of day as HH:MM:SS.mmm. */
export function consoleTimestamp(date: Date = new Date()): string {
  return `${clockTime(date)}.${pad(date.getMilliseconds(), 3)}`;
}

/** Upper-case hexadecimal, left-padded to `width` digits; a longer number is not cut. */
export function toHex(value: number, width = 2): string {
  return value.toString(16).toUpperCase().padStart(width, '0');
}

/** CRC-16 of the Modbus serial line over the given bytes. */
export function modbusCrc16(bytes: number[]): number {
  let crc = 0xffff;
  for (const byte of bytes) {
    crc ^= byte & 0xff;
    for (let bit = 0; bit < 8; bit++) {
      crc = crc & 1 ? (crc >>> 1) ^ 0xa001 : crc >>> 1;
    }
  }
  return crc;
}

function wordBytes(word: number): number[] {
  return [(word >> 8) & 0xff, word & 0xff];
}

function hexPairs(bytes: number[]): string {
  return bytes.map((byte) => toHex(byte)).join(' ');
}

// The CRC goes on the line low byte first.
function crcPart(bytes: number[]): FramePart {
  const crc = modbusCrc16(bytes);
  return { text: hexPairs([crc & 0xff, crc >> 8]), color: frameColors.crc };
}

export function buildRequestParts(
  slaveId: number,
  functionCode: number,
  startAddress: number,
  count: number,
  serial: boolean,
): FramePart[] {
  const body = [...wordBytes(startAddress), ...wordBytes(count)];
  const parts: FramePart[] = [
    { text: toHex(slaveId), color: frameColors.slaveId },
    { text: toHex(functionCode), color: frameColors.functionCode },
    { text: hexPairs(body), color: frameColors.data },
  ];
  if (serial) parts.push(crcPart([slaveId, functionCode, ...body]));
  return parts;
}

export function buildResponseParts(
  slaveId: number,
  functionCode: number,
  values: number[],
  serial: boolean,
): FramePart[] {
  const byteCount = values.length * 2;
  const data = values.flatMap(wordBytes);
  const parts: FramePart[] = [
    { text: toHex(slaveId), color: frameColors.slaveId },
    { text: toHex(functionCode), color: frameColors.functionCode },
    { text: toHex(byteCount), color: frameColors.data },
  ];
  // An empty answer has no data part, so its text carries no double blank.
  if (data.length > 0) parts.push({ text: hexPairs(data), color: frameColors.data });
  if (serial) parts.push(crcPart([slaveId, functionCode, byteCount, ...data]));
  return parts;
}

export function partsToText(parts: FramePart[]): string {
  return parts.map((part) => part.text).join(' ');
}
