import { orderedBytes, type ByteOrder } from './byteOrder';

// One scratch buffer: every decode writes all four bytes before it reads them.
const scratch = new DataView(new ArrayBuffer(4));

function loadPair(first: number, second: number, order: ByteOrder): DataView {
  orderedBytes(first, second, order).forEach((byte, index) => scratch.setUint8(index, byte));
  return scratch;
}

/** The IEEE 754 single of the pair's bytes in the order's sequence, held exactly in a double. */
export function decodeFloat32(first: number, second: number, order: ByteOrder): number {
  return loadPair(first, second, order).getFloat32(0);
}

export function decodeInt32(first: number, second: number, order: ByteOrder): number {
  return loadPair(first, second, order).getInt32(0);
}

export function decodeUInt32(first: number, second: number, order: ByteOrder): number {
  return loadPair(first, second, order).getUint32(0);
}

/** Finite and below 1e9 in magnitude; zero and subnormals count. */
export function isPlausibleFloat(value: number): boolean {
  return Number.isFinite(value) && Math.abs(value) < 1e9;
}

/** The two registers that hold `value`, rounded to the nearest single, so that decoding them under the same
 * order gives that single back. */
export function encodeFloat32(value: number, order: ByteOrder): [number, number] {
  scratch.setFloat32(0, value);
  const high = scratch.getUint16(0);
  const low = scratch.getUint16(2);
  const swap = (word: number) => ((word & 0xff) << 8) | (word >> 8);
  switch (order) {
    case 'ABCD':
      return [high, low];
    case 'CDAB':
      return [low, high];
    case 'BADC':
      return [swap(high), swap(low)];
    case 'DCBA':
      return [swap(low), swap(high)];
  }
}
