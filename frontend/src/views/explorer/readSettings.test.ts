import { afterEach, describe, expect, it } from 'vitest';
import {
  addressFromText,
  readCount,
  takeTemplateHandOver,
  templateHandOverKey,
  templateReadSettings,
} from './readSettings';

describe('read form texts', () => {
  it.each([
    ['0', 10],
    ['abc', 10],
    ['', 10],
    ['200', 125],
    ['125', 125],
    ['-5', 1],
    ['7', 7],
    [' 12 ', 12],
    ['2.5', 2.5],
  ])('the count %j reads %d', (text, count) => {
    expect(readCount(text)).toBe(count);
  });

  it.each([
    ['', 0],
    ['abc', 0],
    ['100', 100],
    ['70000', 70000],
    ['1.5', 1.5],
  ])('the address %j is %d', (text, address) => {
    expect(addressFromText(text)).toBe(address);
  });
});

const register = (address: number, function_code = 4) => ({ address, function_code, data_type: 'float32' });

describe('templateReadSettings', () => {
  it('takes the first code, the lowest address and a count that covers the last pair', () => {
    const registers = [register(23310, 4), register(23296, 3), register(23344, 4)];
    expect(templateReadSettings({ manufacturer: 'Eastron', model: 'SDM630', registers })).toEqual({
      functionCode: 4,
      startText: '23296',
      countText: '50',
      note: 'Eastron SDM630 — 3 registers geladen',
    });
  });

  it.each([
    ['a spread of 124', [register(0), register(124)], '0', '125'],
    ['a spread of 300', [register(10), register(310)], '10', '125'],
    ['one register at 7', [register(7)], '7', '2'],
  ])('%s', (_, registers, startText, countText) => {
    expect(templateReadSettings({ manufacturer: 'M', model: 'X', registers })).toMatchObject({ startText, countText });
  });

  it.each([
    ['no registers', { manufacturer: 'M', model: 'X', registers: [] }],
    ['registers that are no list', { registers: 'many' }],
    ['a register without an address', { registers: [{ function_code: 3 }] }],
    ['no object', 42],
    ['null', null],
  ])('gives nothing for %s', (_, template) => {
    expect(templateReadSettings(template)).toBeNull();
  });
});

describe('takeTemplateHandOver', () => {
  afterEach(() => sessionStorage.clear());

  it('gives nothing when the key is absent', () => {
    expect(takeTemplateHandOver()).toBeNull();
  });

  it('reads the template and removes the key', () => {
    const template = { manufacturer: 'A', model: 'B', registers: [register(5)] };
    sessionStorage.setItem(templateHandOverKey, JSON.stringify(template));
    expect(takeTemplateHandOver()).toMatchObject({ startText: '5', countText: '2' });
    expect(sessionStorage.getItem(templateHandOverKey)).toBeNull();
  });

  it.each([
    ['text that is no JSON', '{"registers": ['],
    ['a template without registers', '{"manufacturer":"A","model":"B","registers":[]}'],
  ])('drops %s and still removes the key', (_, text) => {
    sessionStorage.setItem(templateHandOverKey, text);
    expect(takeTemplateHandOver()).toBeNull();
    expect(sessionStorage.getItem(templateHandOverKey)).toBeNull();
  });
});
