// The Discover view's texts and conversions, apart from the components so that tables of cases can test them.
import type { DiscoveryProgress, SerialPortEntry } from '../../types';

export type DiscoverMode = 'tcp' | 'rtu';

/** A typed text as a command argument: blanks around it are allowed, empty is 0, anything else not a number is null. */
export function scanNumber(text: string): number | null {
  const number = Number(text);
  return Number.isNaN(number) ? null : number;
}

/** The /24 of the local address as a scan range, or null when the answer is not four dotted parts. */
export function localRange(localAddress: string): { first: string; last: string } | null {
  const parts = localAddress.split('.');
  if (parts.length !== 4) return null;
  const prefix = parts.slice(0, 3).join('.');
  return { first: `${prefix}.1`, last: `${prefix}.254` };
}

/** The estimate beside the counters: the rate so far applied to what is left. */
export function timeLeftText(progress: DiscoveryProgress | null, startTime: number | null, now: number): string {
  if (progress === null || startTime === null || progress.scanned === 0) return '';
  const elapsedSeconds = (now - startTime) / 1000;
  const rate = progress.scanned / elapsedSeconds;
  const remaining = (progress.total - progress.scanned) / rate;
  if (remaining < 1) return '< 1s';
  if (remaining < 60) return `~${Math.ceil(remaining)}s`;
  return `~${Math.ceil(remaining / 60)}m`;
}

export function progressText(progress: DiscoveryProgress, mode: DiscoverMode): string {
  const unit = mode === 'tcp' ? 'IP-adressen' : 'slave IDs';
  return `${progress.scanned}/${progress.total} ${unit} gescand`;
}

export function foundText(count: number): string {
  return `${count} apparaten gevonden`;
}

/** The bar's fill in percent, never past full. */
export function barPercent(progress: DiscoveryProgress): number {
  return Math.min(progress.percent, 100);
}

export function emptyAreaText(scanning: boolean, resultCount: number, progress: DiscoveryProgress | null): string | null {
  if (scanning || resultCount > 0) return null;
  if (progress === null) return 'Klik "Start Scan" om Modbus apparaten te zoeken';
  return progress.percent >= 100 ? 'Geen apparaten gevonden' : null;
}

const exceptionNames: Record<number, { name: string; help: string }> = {
  1: { name: 'Illegal Function', help: 'Illegal Function — het apparaat herkent de gevraagde functie niet' },
  2: {
    name: 'Illegal Data Address',
    help: 'Illegal Data Address — het gevraagde register bestaat niet op dit apparaat',
  },
  3: { name: 'Illegal Data Value', help: 'Illegal Data Value — de meegestuurde waarde is ongeldig' },
};

export function hasException(code: number | null): code is number {
  return code !== null && code !== 0;
}

/** The exception cell of a serial result: "02: Illegal Data Address", with a help text for the known codes. */
export function exceptionCell(code: number): { text: string; help: string | null } {
  const known = exceptionNames[code];
  return { text: `${String(code).padStart(2, '0')}: ${known?.name ?? 'Unknown'}`, help: known?.help ?? null };
}

export function portOptionText(port: SerialPortEntry): string {
  return port.description ? `${port.name} — ${port.description}` : port.name;
}
