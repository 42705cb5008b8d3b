import type { ConsoleDirection, ConsoleEntry } from '../stores/connectionStore';

/** An entry as the panel shows it; ids repeat between the demo list and the store's, keys do not. */
export interface ShownEntry {
  key: string;
  entry: ConsoleEntry;
}

export type ConsoleFilter = 'all' | 'errors' | 'tx' | 'rx';

export const consoleFilters: readonly { id: ConsoleFilter; label: string }[] = [
  { id: 'all', label: 'Alle' },
  { id: 'errors', label: 'Fouten' },
  { id: 'tx', label: 'TX' },
  { id: 'rx', label: 'RX' },
];

const filterDirection: Record<Exclude<ConsoleFilter, 'all'>, ConsoleDirection> = {
  errors: 'ERROR',
  tx: 'TX',
  rx: 'RX',
};

const minConsoleHeight = 100;

/** The demo entries in their stored order, then the store's (newest first). */
export function shownEntries(demoEntries: ConsoleEntry[] | null, storeEntries: ConsoleEntry[]): ShownEntry[] {
  const demo = (demoEntries ?? []).map((entry) => ({ key: `demo-${entry.id}`, entry }));
  const live = storeEntries.map((entry) => ({ key: `live-${entry.id}`, entry }));
  return [...demo, ...live];
}

export interface DirectionCounts {
  tx: number;
  rx: number;
  errors: number;
}

export function countDirections(entries: ShownEntry[]): DirectionCounts {
  const counts = { tx: 0, rx: 0, errors: 0 };
  for (const { entry } of entries) {
    if (entry.direction === 'TX') counts.tx++;
    else if (entry.direction === 'RX') counts.rx++;
    else if (entry.direction === 'ERROR') counts.errors++;
  }
  return counts;
}

export function filterEntries(entries: ShownEntry[], filter: ConsoleFilter, search: string): ShownEntry[] {
  const needle = search.trim().toLowerCase();
  const direction = filter === 'all' ? null : filterDirection[filter];
  return entries.filter(
    ({ entry }) =>
      (direction === null || entry.direction === direction) &&
      (needle === '' || entry.message.toLowerCase().includes(needle)),
  );
}

export function copyText(entries: ShownEntry[]): string {
  return entries
    .map(({ entry }) => {
      const line = `[${entry.timestamp}] ${entry.direction}: ${entry.message}`;
      return entry.description ? `${line} — ${entry.description}` : line;
    })
    .join('\n');
}

/** A height kept within 100 px and half the window's inner height. */
export function clampedHeight(height: number, innerHeight: number): number {
  return Math.max(minConsoleHeight, Math.min(height, Math.floor(innerHeight / 2)));
}

/** The height for a drag from startY to currentY: dragging up grows, kept within 100 px and half the window. */
export function draggedHeight(startHeight: number, startY: number, currentY: number, innerHeight: number): number {
  return clampedHeight(startHeight + (startY - currentY), innerHeight);
}
