import { describe, expect, it } from 'vitest';
import {
  buildRequestParts,
  buildResponseParts,
  consoleTimestamp,
  functionCodeName,
  modbusCrc16,
  partsToText,
  toHex,
} from './consoleFrames';

describe('toHex', () => {
  it.each([
    [0, undefined, '00'],
    [10, undefined, '0A'],
    [255, undefined, 'FF'],
    [256, undefined, '100'],
    [0x1a, 4, '001A'],
    [0xffff, 4, 'FFFF'],
    [0x12345, 4, '12345'],
  ])('toHex(%i, %s) is %s', (value, width, text) => {
    expect(toHex(value, width)).toBe(text);
  });
});

describe('modbusCrc16', () => {
  it.each([
    ['no bytes', [], 0xffff],
    ['the standard check text "123456789"', [...'123456789'].map((c) => c.charCodeAt(0)), 0x4b37],
    ['a read of 10 holding registers from 0 on slave 1', [0x01, 0x03, 0x00, 0x00, 0x00, 0x0a], 0xcdc5],
    ['the reply 0x4366 0x3333', [0x01, 0x03, 0x04, 0x43, 0x66, 0x33, 0x33], 0x4d5b],
    ['a read of 3 holding registers from 107 on slave 17', [0x11, 0x03, 0x00, 0x6b, 0x00, 0x03], 0x8776],
  ])('over %s', (_case, bytes, crc) => {
    expect(modbusCrc16(bytes)).toBe(crc);
  });
});

describe('functionCodeName', () => {
  it.each([
    [1, 'Coils'],
    [2, 'Discrete Inputs'],
    [3, 'Holding Registers'],
    [4, 'Input Registers'],
    [5, 'FC5'],
    [16, 'FC16'],
  ])('names %i %s', (functionCode, name) => {
    expect(functionCodeName(functionCode)).toBe(name);
  });
});

describe('consoleTimestamp', () => {
  it.each([
    [new Date(2024, 0, 5, 7, 3, 9, 4), '07:03:09.004'],
    [new Date(2024, 0, 5, 0, 0, 0, 0), '00:00:00.000'],
    [new Date(2024, 0, 5, 23, 59, 59, 999), '23:59:59.999'],
    [new Date(2024, 0, 5, 12, 30, 45, 67), '12:30:45.067'],
  ])('writes %o as %s', (date, text) => {
    expect(consoleTimestamp(date)).toBe(text);
  });

  it('takes the time of the call by default', () => {
    expect(consoleTimestamp()).toMatch(/^\d{2}:\d{2}:\d{2}\.\d{3}$/);
  });
});

describe('request frames', () => {
  it.each([
    ['serial', 1, 3, 0, 10, true, '01 03 00 00 00 0A C5 CD'],
    ['TCP', 1, 3, 0, 10, false, '01 03 00 00 00 0A'],
    ['serial, address above 255', 10, 4, 500, 2, true, '0A 04 01 F4 00 02 30 BE'],
    ['TCP, the highest address and count', 247, 1, 0xffff, 2000, false, 'F7 01 FF FF 07 D0'],
  ])('%s', (_case, slaveId, functionCode, start, count, serial, text) => {
    expect(partsToText(buildRequestParts(slaveId, functionCode, start, count, serial))).toBe(text);
  });

  it('colours slave id, function code, address and count, and CRC', () => {
    expect(buildRequestParts(1, 3, 0, 10, true)).toEqual([
      { text: '01', color: '#3B82F6' },
      { text: '03', color: '#22C55E' },
      { text: '00 00 00 0A', color: '#FAFAFA' },
      { text: 'C5 CD', color: '#FB923C' },
    ]);
  });
});

describe('response frames', () => {
  it.each([
    ['serial', [0x4366, 0x3333], true, '01 03 04 43 66 33 33 5B 4D'],
    ['TCP', [0x4366, 0x3333], false, '01 03 04 43 66 33 33'],
    ['serial, no values', [], true, '01 03 00 20 F0'],
    ['TCP, no values', [], false, '01 03 00'],
  ])('%s', (_case, values, serial, text) => {
    expect(partsToText(buildResponseParts(1, 3, values, serial))).toBe(text);
  });

  it('shows coil states as two bytes each, like registers', () => {
    expect(partsToText(buildResponseParts(1, 1, [1, 0], true))).toBe('01 01 04 00 01 00 00 AA 11');
  });

  it('colours slave id, function code, byte count and data, and CRC', () => {
    expect(buildResponseParts(1, 3, [0x4366, 0x3333], true)).toEqual([
      { text: '01', color: '#3B82F6' },
      { text: '03', color: '#22C55E' },
      { text: '04', color: '#FAFAFA' },
      { text: '43 66 33 33', color: '#FAFAFA' },
      { text: '5B 4D', color: '#FB923C' },
    ]);
  });
});

describe('partsToText', () => {
  it('joins the texts by single blanks', () => {
    expect(partsToText([])).toBe('');
    expect(partsToText([{ text: 'XX XX', color: '#FB923C' }])).toBe('XX XX');
    expect(
      partsToText([
        { text: '01', color: 'red' },
        { text: '84 02', color: 'blue' },
      ]),
    ).toBe('01 84 02');
  });
});
