import { describe, expect, it } from 'vitest';
import { demoDevices } from '../../stores/demoData';
import type { ConnectionInfo } from '../../types';
import { deviceCounts, newCard, rebuildCards, registerValue, timerKey } from './dashboardCards';

const link = (id: string, details = `${id}:502`): ConnectionInfo => ({
  id,
  conn_type: 'tcp',
  details,
  slave_id: 1,
  status: 'connected',
});

describe('registerValue', () => {
  it.each([
    [[0x4366, 0x3333], true, 230.2],
    [[0x4366, 0x0000], true, 230],
    [[0x7fc0, 0x0000], true, 0],
    [[0x7f80, 0x0000], true, 0],
    [[0xc366, 0x3333], true, -230.2],
    [[0x4248, 0x0a3d], true, 50],
    [[0x3f80], true, 0x3f80],
    [[], true, 0],
    [[1234, 5678], false, 1234],
    [[], false, 0],
  ])('words %j as Float32 %s give %d', (words, isFloat32, expected) => {
    expect(registerValue(words, isFloat32)).toBe(expected);
  });
});

describe('rebuildCards', () => {
  it('follows the order of the links, keeps the cards it has, adds fresh ones and drops the rest', () => {
    const kept = { ...newCard(link('a')), name: 'Kast', pollInterval: 1000, values: { 0: 230 }, status: 'error' as const };
    const dropped = newCard(link('b'));
    const cards = rebuildCards([kept, dropped], [link('c', '127.0.0.3:502'), link('a')]);
    expect(cards[1]).toBe(kept);
    expect(cards.map((card) => card.connectionId)).toEqual(['c', 'a']);
    expect(cards[0]).toMatchObject({
      name: '127.0.0.3:502',
      pollInterval: 5000,
      values: {},
      lastPoll: null,
      status: 'online',
    });
    expect(cards[0].registers.map((register) => register.address)).toEqual([0, 6, 12, 70, 72]);
  });
});

describe('timerKey', () => {
  it('changes with the cards and their intervals, not with names, values or statuses', () => {
    const cards = [newCard(link('a')), newCard(link('b'))];
    expect(timerKey(cards)).toBe('a-5000-5,b-5000-5');
    const renamed = cards.map((card) => ({ ...card, name: 'x', values: { 0: 1 }, status: 'error' as const }));
    expect(timerKey(renamed)).toBe(timerKey(cards));
    expect(timerKey([{ ...cards[0], pollInterval: 1000 }, cards[1]])).toBe('a-1000-5,b-5000-5');
    expect(timerKey([cards[1]])).toBe('b-5000-5');
  });
});

describe('deviceCounts', () => {
  it('counts cards, and the demo devices only while they are given', () => {
    const cards = [newCard(link('a')), { ...newCard(link('b')), status: 'error' as const }];
    expect(deviceCounts([], null)).toEqual({ devices: 0, online: 0, offline: 0 });
    expect(deviceCounts(cards, null)).toEqual({ devices: 2, online: 1, offline: 1 });
    // The demo devices are online, warning and offline: only the first counts as online.
    expect(deviceCounts(cards, demoDevices)).toEqual({ devices: 5, online: 2, offline: 3 });
  });
});
