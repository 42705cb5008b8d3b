import { describe, expect, it } from 'vitest';
import type { ConsoleEntry } from '../stores/connectionStore';
import { copyText, countDirections, draggedHeight, filterEntries, shownEntries, type ConsoleFilter } from './consoleList';

const entry = (id: number, direction: ConsoleEntry['direction'], message: string, description?: string): ConsoleEntry => ({
  id,
  timestamp: `12:00:0${id}.000`,
  direction,
  message,
  ...(description === undefined ? {} : { description }),
});

const entries = shownEntries(null, [
  entry(4, 'ERROR', 'Modbus exception: Illegal data address'),
  entry(3, 'RX', '01 03 04 43 66 33 33 5B 4D', '2 registers received'),
  entry(2, 'TX', '01 03 00 00 00 0A C5 CD', 'Read 10 Holding Registers from address 0'),
  entry(1, 'INFO', 'Connecting to 127.0.0.1:502 (Slave ID: 1)...'),
]);

const ids = (list: ReturnType<typeof shownEntries>) => list.map(({ entry }) => entry.id);

describe('shownEntries', () => {
  it('puts the demo entries first and tells both lists apart by key', () => {
    const shown = shownEntries([entry(1, 'TX', 'demo one'), entry(2, 'RX', 'demo two')], [entry(1, 'INFO', 'live')]);
    expect(shown.map(({ key, entry }) => [key, entry.message])).toEqual([
      ['demo-1', 'demo one'],
      ['demo-2', 'demo two'],
      ['live-1', 'live'],
    ]);
  });
});

describe('filterEntries', () => {
  it.each<[ConsoleFilter, string, number[]]>([
    ['all', '', [4, 3, 2, 1]],
    ['errors', '', [4]],
    ['tx', '', [2]],
    ['rx', '', [3]],
    ['all', '0a', [2]],
    ['all', '  C5 cd  ', [2]],
    ['all', '   ', [4, 3, 2, 1]],
    ['all', 'received', []],
    ['rx', '0a', []],
    ['all', 'SLAVE id', [1]],
  ])('filter %s with search %j keeps %j', (filter, search, kept) => {
    expect(ids(filterEntries(entries, filter, search))).toEqual(kept);
  });
});

describe('countDirections', () => {
  it('counts TX, RX and ERROR and leaves INFO out', () => {
    expect(countDirections(entries)).toEqual({ tx: 1, rx: 1, errors: 1 });
    expect(countDirections([])).toEqual({ tx: 0, rx: 0, errors: 0 });
  });
});

describe('copyText', () => {
  it('writes one line per entry with the description after a dash when there is one', () => {
    expect(copyText(entries.slice(1, 4))).toBe(
      [
        '[12:00:03.000] RX: 01 03 04 43 66 33 33 5B 4D — 2 registers received',
        '[12:00:02.000] TX: 01 03 00 00 00 0A C5 CD — Read 10 Holding Registers from address 0',
        '[12:00:01.000] INFO: Connecting to 127.0.0.1:502 (Slave ID: 1)...',
      ].join('\n'),
    );
    expect(copyText([])).toBe('');
  });
});

describe('draggedHeight', () => {
  it.each([
    ['up by 50 grows by 50', 200, 600, 550, 800, 250],
    ['down by 50 shrinks by 50', 200, 600, 650, 800, 150],
    ['far up stops at half the window', 200, 600, 0, 800, 400],
    ['far down stops at 100', 200, 600, 790, 800, 100],
    ['an odd window height stays whole', 200, 600, 0, 701, 350],
  ])('%s', (_case, startHeight, startY, currentY, innerHeight, height) => {
    expect(draggedHeight(startHeight, startY, currentY, innerHeight)).toBe(height);
  });
});
