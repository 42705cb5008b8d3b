/** How the four bytes A B C D of a register pair form a 32-bit value, most significant byte first. */
export type ByteOrder = 'ABCD' | 'CDAB' | 'BADC' | 'DCBA';

/** The fixed sequence for detection, the visualiser's rows and the write's choices. */
export const byteOrders: readonly ByteOrder[] = ['ABCD', 'CDAB', 'BADC', 'DCBA'];

/** The pair's four bytes in the order's sequence, most significant first. */
export function orderedBytes(first: number, second: number, order: ByteOrder): [number, number, number, number] {
  const a = (first >> 8) & 0xff;
  const b = first & 0xff;
  const c = (second >> 8) & 0xff;
  const d = second & 0xff;
  switch (order) {
    case 'ABCD':
      return [a, b, c, d];
    case 'CDAB':
      return [c, d, a, b];
    case 'BADC':
      return [b, a, d, c];
    case 'DCBA':
      return [d, c, b, a];
  }
}

const byteHex = (byte: number) => byte.toString(16).toUpperCase().padStart(2, '0');

export function orderedBytesHex(first: number, second: number, order: ByteOrder): string {
  return orderedBytes(first, second, order).map(byteHex).join(' ');
}
