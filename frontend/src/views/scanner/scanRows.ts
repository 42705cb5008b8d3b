import type { ScanResult } from '../../types';

/** True when `longer` is `shorter` with results appended, as the list grows during a scan. */
export function isAppendedTo(longer: readonly ScanResult[], shorter: readonly ScanResult[]): boolean {
  const last = shorter.length - 1;
  return longer.length >= shorter.length && (last < 0 || (longer[0] === shorter[0] && longer[last] === shorter[last]));
}

/** Finds a result by function code and address; of two with the same pair the first one counts. */
export class ResultIndex {
  private readonly byCode = new Map<number, Int32Array>();
  private results: readonly ScanResult[] = [];

  constructor(results: readonly ScanResult[]) {
    this.add(results);
  }

  /** The index of a longer list: grown in place when the list only grew, else made anew. */
  extendedTo(results: readonly ScanResult[]): ResultIndex {
    if (!isAppendedTo(results, this.results)) return new ResultIndex(results);
    this.add(results);
    return this;
  }

  private add(results: readonly ScanResult[]): void {
    for (let index = this.results.length; index < results.length; index++) {
      const result = results[index];
      let slots = this.byCode.get(result.function_code);
      if (!slots) {
        slots = new Int32Array(65536);
        this.byCode.set(result.function_code, slots);
      }
      if (slots[result.address] === 0) slots[result.address] = index + 1;
    }
    this.results = results;
  }

  at(functionCode: number, address: number): ScanResult | undefined {
    const slot = address >= 0 && address <= 65535 ? this.byCode.get(functionCode)?.[address] : undefined;
    return slot ? this.results[slot - 1] : undefined;
  }
}

// The pair as an IEEE 754 single, the first register as the high word.
const pairView = new DataView(new ArrayBuffer(4));
function highWordFirstFloat(high: number, low: number): number {
  pairView.setUint16(0, high);
  pairView.setUint16(2, low);
  return pairView.getFloat32(0);
}

/** A "Float32?" row with its next register: the float with one decimal, when it looks like a measurement. */
export function byteOrderText(result: ScanResult, index: ResultIndex): string {
  if (result.data_type_hint !== 'Float32?') return '—';
  const next = index.at(result.function_code, result.address + 1);
  if (!next) return '—';
  const value = highWordFirstFloat(result.value, next.value);
  const magnitude = Math.abs(value);
  return Number.isFinite(value) && magnitude > 0.000001 && magnitude < 1e9 ? `${value.toFixed(1)} (ABCD)` : '—';
}

/** The second register of a float pair: a "Float32?" row after a "Float32?" row of the same code. */
export function isSecondOfPair(result: ScanResult, index: ResultIndex): boolean {
  return (
    result.data_type_hint === 'Float32?' &&
    index.at(result.function_code, result.address - 1)?.data_type_hint === 'Float32?'
  );
}
