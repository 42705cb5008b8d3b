import { describe, expect, it } from 'vitest';
import { byteOrders, type ByteOrder } from '../../values/byteOrder';
import { decodeFloat32 } from '../../values/decode';
import {
  deviceText,
  planWrite,
  writeDataModelAddress,
  writeFunctionText,
  writeValueBytes,
  type WriteDataType,
  type WritePlan,
} from './writePlan';

describe('planWrite', () => {
  it.each<[WriteDataType, string, WritePlan, string]>([
    ['Bool', 'FALSE', { kind: 'coil', state: false }, '0000'],
    ['Bool', 'false', { kind: 'coil', state: false }, '0000'],
    ['Bool', '0', { kind: 'coil', state: false }, '0000'],
    ['Bool', '', { kind: 'coil', state: true }, 'FF00'],
    ['Bool', ' 0', { kind: 'coil', state: true }, 'FF00'],
    ['Bool', 'off', { kind: 'coil', state: true }, 'FF00'],
    ['Int16', '-1', { kind: 'register', word: 0xffff }, 'FFFF'],
    ['Int16', '40000', { kind: 'register', word: 0x9c40 }, '9C40'],
    ['Int16', '-32768', { kind: 'register', word: 0x8000 }, '8000'],
    ['Int16', '12.7', { kind: 'register', word: 12 }, '000C'],
    ['Int16', '0x1F', { kind: 'register', word: 0 }, '0000'],
    ['Int16', '0x10', { kind: 'register', word: 0 }, '0000'],
    ['Int16', '1e3', { kind: 'register', word: 1 }, '0001'],
    ['Int16', ' 0', { kind: 'register', word: 0 }, '0000'],
    ['Int16', ' -7 V', { kind: 'register', word: 0xfff9 }, 'FFF9'],
    ['Int16', '230,5', { kind: 'register', word: 230 }, '00E6'],
    ['Int16', 'false', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', '70000', { kind: 'register', word: 0x1170 }, '1170'],
    ['UInt16', '-1', { kind: 'register', word: 0xffff }, 'FFFF'],
    ['UInt16', '0x1F', { kind: 'register', word: 0x1f }, '001F'],
    ['UInt16', '0x10', { kind: 'register', word: 0x10 }, '0010'],
    ['UInt16', '1.9', { kind: 'register', word: 1 }, '0001'],
    ['UInt16', '1e3', { kind: 'register', word: 1000 }, '03E8'],
    ['UInt16', ' 0', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', '', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', '   ', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', 'false', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', '230,5', { kind: 'register', word: 0 }, '0000'],
    ['UInt16', 'Infinity', { kind: 'register', word: 0 }, '0000'],
  ])('%s %j', (dataType, text, plan, bytes) => {
    expect(planWrite(dataType, text, 'ABCD')).toEqual(plan);
    expect(writeValueBytes(plan)).toBe(bytes);
  });

  it.each<[ByteOrder, [number, number]]>([
    ['ABCD', [0x4366, 0x6666]],
    ['CDAB', [0x6666, 0x4366]],
    ['BADC', [0x6643, 0x6666]],
    ['DCBA', [0x6666, 0x6643]],
  ])('Float32 230.4 under %s writes %j and shows the bytes in ABCD order', (order, words) => {
    const plan = planWrite('Float32', '230.4', order);
    expect(plan).toEqual({ kind: 'float', single: Math.fround(230.4), words });
    expect(writeValueBytes(plan)).toBe('43666666');
  });

  it.each([
    ['230,4', 230, '43660000'],
    ['1e3', 1000, '447A0000'],
    [' 0', 0, '00000000'],
    ['-0', -0, '80000000'],
    ['0x10', 0, '00000000'],
    ['Infinity', Infinity, '7F800000'],
    ['1e39', Infinity, '7F800000'],
    ['16777217', 16777216, '4B800000'],
  ])('Float32 %j writes the single %d', (text, single, bytes) => {
    const plan = planWrite('Float32', text, 'ABCD');
    expect(plan.kind === 'float' && Object.is(plan.single, single)).toBe(true);
    expect(writeValueBytes(plan)).toBe(bytes);
  });

  it.each(['false', 'abc', ''])('Float32 %j writes a NaN in every order', (text) => {
    for (const order of byteOrders) {
      const plan = planWrite('Float32', text, order);
      if (plan.kind !== 'float') throw new Error('not a float plan');
      expect(decodeFloat32(plan.words[0], plan.words[1], order)).toBeNaN();
    }
  });
});

describe('dialog texts', () => {
  it.each<[WriteDataType, string, number]>([
    ['Bool', 'FC05', 8],
    ['UInt16', 'FC06', 40008],
    ['Int16', 'FC06', 40008],
    ['Float32', 'FC16', 40008],
  ])('%s at address 7: %s, data model %i', (dataType, functionText, dataModel) => {
    expect(writeFunctionText(dataType)).toBe(functionText);
    expect(writeDataModelAddress(dataType, 7)).toBe(dataModel);
  });

  it.each([
    ['rtu', 'RTU COM3'],
    ['ascii', 'ASCII COM3'],
    ['tcp', 'TCP 127.0.0.1:1502'],
    [null, 'TCP 127.0.0.1:1502'],
  ])('names a %s link %s', (connectionType, text) => {
    expect(deviceText({ connectionType, ip: '127.0.0.1', port: 1502, portName: 'COM3' })).toBe(text);
  });
});
