import { describe, expect, it } from 'vitest';
import type { DiscoveryProgress } from '../../types';
import {
  barPercent,
  emptyAreaText,
  exceptionCell,
  foundText,
  hasException,
  localRange,
  portOptionText,
  progressText,
  scanNumber,
  timeLeftText,
} from './discoverTexts';

const progress = (scanned: number, total: number): DiscoveryProgress => ({
  scanned,
  total,
  percent: (scanned / total) * 100,
});

describe('scanNumber', () => {
  it.each([
    ['502', 502],
    [' 1000 ', 1000],
    ['', 0],
    ['  ', 0],
    ['abc', null],
    ['10 0', null],
    ['1.5', 1.5],
    ['-1', -1],
  ])('sends %j as %j', (text, number) => {
    expect(scanNumber(text)).toBe(number);
  });
});

describe('localRange', () => {
  it.each([
    ['192.168.1.37', { first: '192.168.1.1', last: '192.168.1.254' }],
    ['10.0.0.5', { first: '10.0.0.1', last: '10.0.0.254' }],
    ['10.0.5', null],
    ['fe80::1', null],
    ['1.2.3.4.5', null],
  ])('makes %j into %j', (local, range) => {
    expect(localRange(local)).toEqual(range);
  });
});

describe('timeLeftText', () => {
  const start = 1_000_000;
  it.each<[string, DiscoveryProgress | null, number | null, number, string]>([
    ['no progress', null, start, start + 4000, ''],
    ['no start time', progress(20, 254), null, start + 4000, ''],
    ['nothing scanned yet', progress(0, 254), start, start + 4000, ''],
    ['20 of 254 after 4 s', progress(20, 254), start, start + 4000, '~47s'],
    ['10 of 254 after 10 s', progress(10, 254), start, start + 10_000, '~5m'],
    ['no time elapsed', progress(5, 254), start, start, '< 1s'],
    ['less than a second left', progress(253, 254), start, start + 10_000, '< 1s'],
    ['all done', progress(254, 254), start, start + 10_000, '< 1s'],
    ['exactly one second left', progress(10, 11), start, start + 10_000, '~1s'],
    ['59.5 s left', progress(2, 121), start, start + 1000, '~60s'],
    ['exactly a minute left', progress(1, 61), start, start + 1000, '~1m'],
  ])('%s reads %j', (_case, shown, startTime, now, text) => {
    expect(timeLeftText(shown, startTime, now)).toBe(text);
  });
});

describe('progress texts', () => {
  it('counts addresses in tcp mode and ids in rtu mode', () => {
    expect(progressText(progress(37, 254), 'tcp')).toBe('37/254 IP-adressen gescand');
    expect(progressText(progress(3, 5), 'rtu')).toBe('3/5 slave IDs gescand');
  });

  it.each([
    [0, '0 apparaten gevonden'],
    [1, '1 apparaten gevonden'],
    [12, '12 apparaten gevonden'],
  ])('%i results read %j', (count, text) => {
    expect(foundText(count)).toBe(text);
  });

  it.each([
    [37, 254, (37 / 254) * 100],
    [254, 254, 100],
    [300, 254, 100],
  ])('%i of %i fills the bar to %f %%', (scanned, total, filled) => {
    expect(barPercent(progress(scanned, total))).toBeCloseTo(filled);
  });
});

describe('emptyAreaText', () => {
  it.each<[string, boolean, number, DiscoveryProgress | null, string | null]>([
    ['before any scan', false, 0, null, 'Klik "Start Scan" om Modbus apparaten te zoeken'],
    ['after a refused scan', false, 0, null, 'Klik "Start Scan" om Modbus apparaten te zoeken'],
    ['after a full scan without finds', false, 0, progress(254, 254), 'Geen apparaten gevonden'],
    ['after a stopped scan without finds', false, 0, progress(37, 254), null],
    ['while scanning', true, 0, null, null],
    ['with results', false, 1, progress(254, 254), null],
  ])('%s', (_case, scanning, count, shown, text) => {
    expect(emptyAreaText(scanning, count, shown)).toBe(text);
  });
});

describe('exception cells', () => {
  it.each([
    [1, '01: Illegal Function', 'Illegal Function — het apparaat herkent de gevraagde functie niet'],
    [2, '02: Illegal Data Address', 'Illegal Data Address — het gevraagde register bestaat niet op dit apparaat'],
    [3, '03: Illegal Data Value', 'Illegal Data Value — de meegestuurde waarde is ongeldig'],
    [4, '04: Unknown', null],
    [11, '11: Unknown', null],
    [255, '255: Unknown', null],
  ])('code %i reads %j', (code, text, help) => {
    expect(exceptionCell(code)).toEqual({ text, help });
  });

  it.each([
    [null, false],
    [0, false],
    [2, true],
  ])('code %j counts as an exception: %s', (code, shown) => {
    expect(hasException(code)).toBe(shown);
  });
});

describe('portOptionText', () => {
  it('adds the description after a dash when there is one', () => {
    expect(portOptionText({ name: 'COM3', description: 'USB Serial', manufacturer: 'FTDI' })).toBe('COM3 — USB Serial');
    expect(portOptionText({ name: 'COM1', description: '', manufacturer: '' })).toBe('COM1');
  });
});
