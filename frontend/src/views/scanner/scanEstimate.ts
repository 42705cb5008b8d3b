import type { ConnectionKind } from '../../types';

/** The addresses as typed, for the scan command: blanks ignored, empty is 0, a text that is no number is null. */
export function rangeAddress(text: string): number | null {
  const address = Number(text);
  return Number.isNaN(address) ? null : address;
}

/**
 * A rough duration: 120 ms per request over a serial link, 30 ms otherwise (also without a link); none for a range
 * that is not numbers or holds no address (its end before its start, an empty field being 0).
 */
export function estimateScanTime(
  startText: string,
  endText: string,
  batchSize: number,
  codeCount: number,
  connectionType: ConnectionKind | null,
): string | null {
  const addresses = Number(endText) - Number(startText) + 1;
  const requests = Math.ceil(addresses / batchSize) * codeCount;
  const serial = connectionType === 'rtu' || connectionType === 'ascii';
  const seconds = (requests * (serial ? 120 : 30)) / 1000;
  if (!Number.isFinite(seconds) || addresses < 1) return null;
  return seconds < 60 ? `~${Math.ceil(seconds)}s` : `~${Math.ceil(seconds / 60)} minuten`;
}
