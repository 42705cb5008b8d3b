/** A register word as signed 16-bit. */
export function toInt16(word: number): number {
  return word > 32767 ? word - 65536 : word;
}

export function toUInt16(word: number): number {
  return word & 0xffff;
}
