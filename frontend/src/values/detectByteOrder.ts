import { byteOrders, type ByteOrder } from './byteOrder';
import { decodeFloat32, isPlausibleFloat } from './decode';

/** The order under which the pair decodes to the smallest plausible non-zero magnitude; "ABCD" when none does.
 * Ties go to the earlier order. */
export function detectByteOrder(first: number, second: number): ByteOrder {
  let answer: ByteOrder = 'ABCD';
  let best = Infinity;
  for (const order of byteOrders) {
    const value = decodeFloat32(first, second, order);
    if (!isPlausibleFloat(value) || value === 0) continue;
    const magnitude = Math.abs(value);
    if (magnitude < best) {
      best = magnitude;
      answer = order;
    }
  }
  return answer;
}
