import { describe, expect, it } from 'vitest';
import type { LogSession } from '../../types';
import {
  clockText,
  connectionChoiceText,
  dateTimeText,
  durationText,
  exportPath,
  functionCodeText,
  rawText,
  seriesColor,
  sessionDurationText,
} from './loggerTexts';

const at = (...parts: [number, number, number, number, number, number]) => new Date(...parts).getTime();

describe('time texts', () => {
  it.each([
    [0, '00:00:00'],
    [999, '00:00:00'],
    [65_000, '00:01:05'],
    [3_599_999, '00:59:59'],
    [3_600_000, '01:00:00'],
    [90_061_000, '25:01:01'],
    [360_000_000, '100:00:00'],
  ])('a duration of %d ms reads %s', (milliseconds, text) => {
    expect(durationText(milliseconds)).toBe(text);
  });

  it('writes clock time and date with two digits per number and a four-digit year', () => {
    expect(clockText(at(2025, 10, 3, 14, 5, 9) + 870)).toBe('14:05:09');
    expect(dateTimeText(at(2025, 10, 3, 14, 5, 9))).toBe('03-11-2025 14:05:09');
    expect(dateTimeText(at(2026, 0, 1, 0, 0, 0))).toBe('01-01-2026 00:00:00');
  });
});

describe('sessionDurationText', () => {
  const session = (start_time: number, end_time: number | null): LogSession => ({
    id: 's',
    name: 'n',
    start_time,
    end_time,
    record_count: 0,
    connection_info: 'TCP 127.0.0.1:502',
  });

  it.each([
    [1000, null, 'actief'],
    [1000, 1000, 'actief'],
    [1000, 900, 'actief'],
    [1000, 1999, '00:00:00'],
    [1000, 3_601_000, '01:00:00'],
  ])('start %d, end %s: %s', (start, end, text) => {
    expect(sessionDurationText(session(start, end))).toBe(text);
  });
});

describe('small texts', () => {
  it('names choices, export paths, function codes, raw words and series colours', () => {
    expect(
      connectionChoiceText({ id: 'x', conn_type: 'tcp', details: '192.168.68.200:502', slave_id: 1, status: 'connected' }),
    ).toBe('192.168.68.200:502 (ID:1)');
    expect(exportPath('0123abcd-ef01-4000-8000-000000000000', 'csv')).toBe('log_export_0123abcd.csv');
    expect(exportPath('0123abcd-ef01-4000-8000-000000000000', 'json')).toBe('log_export_0123abcd.json');
    expect([1, 4, 16].map(functionCodeText)).toEqual(['FC01', 'FC04', 'FC16']);
    expect([0, 0x4366, 0xabc].map(rawText)).toEqual(['0x0000', '0x4366', '0x0ABC']);
    expect([0, 7, 8, 9].map(seriesColor)).toEqual(['#3B82F6', '#EC4899', '#3B82F6', '#FB923C']);
  });
});
