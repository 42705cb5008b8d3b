// Texts of the logger: times, durations, choices and the names it proposes.
import { clockTime, toHex } from '../../stores/consoleFrames';
import type { ConnectionInfo, LogSession } from '../../types';

const two = (value: number) => String(value).padStart(2, '0');

export const intervalOptions: readonly { value: number; caption: string }[] = [
  { value: 100, caption: '100ms' },
  { value: 250, caption: '250ms' },
  { value: 500, caption: '500ms' },
  { value: 1000, caption: '1s' },
  { value: 2000, caption: '2s' },
  { value: 5000, caption: '5s' },
  { value: 10000, caption: '10s' },
];

const seriesColors = ['#3B82F6', '#FB923C', '#22C55E', '#EF4444', '#A855F7', '#06B6D4', '#F59E0B', '#EC4899'];

export function seriesColor(index: number): string {
  return seriesColors[index % seriesColors.length];
}

/** HH:MM:SS of a millisecond time stamp, local time. */
export function clockText(timestamp: number): string {
  return clockTime(new Date(timestamp));
}

/** Whole seconds as HH:MM:SS; the hours run on past 24. */
export function durationText(milliseconds: number): string {
  const seconds = Math.floor(milliseconds / 1000);
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

/** DD-MM-YYYY HH:MM:SS of a millisecond time stamp, local time. */
export function dateTimeText(timestamp: number): string {
  const date = new Date(timestamp);
  const year = String(date.getFullYear()).padStart(4, '0');
  return `${two(date.getDate())}-${two(date.getMonth() + 1)}-${year} ${clockTime(date)}`;
}

export function defaultSessionName(now: number): string {
  return `Log ${dateTimeText(now)}`;
}

/** The stored session's duration, or "actief" while it has no end after its start. */
export function sessionDurationText(session: LogSession): string {
  if (session.end_time === null || session.end_time - session.start_time <= 0) return 'actief';
  return durationText(session.end_time - session.start_time);
}

export function isActive(session: LogSession): boolean {
  return sessionDurationText(session) === 'actief';
}

export function connectionChoiceText(connection: ConnectionInfo): string {
  return `${connection.details} (ID:${connection.slave_id})`;
}

export type ExportFormat = 'csv' | 'json';

export function exportPath(sessionId: string, format: ExportFormat): string {
  return `log_export_${sessionId.slice(0, 8)}.${format}`;
}

export function functionCodeText(functionCode: number): string {
  return `FC${two(functionCode)}`;
}

export function rawText(raw: number): string {
  return `0x${toHex(raw, 4)}`;
}

/** A figure with the given decimals; a missing value as a dash. */
export function fixedText(value: number | null, decimals: number): string {
  return value === null ? '—' : value.toFixed(decimals);
}
