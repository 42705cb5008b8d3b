// The dashboard's cards: what each reads, how a reading becomes a number, and how the cards follow the links.
import type { DemoDevice } from '../../stores/demoData';
import type { ConnectionInfo } from '../../types';

export interface DashboardRegister {
  address: number;
  fc: number;
  label: string;
  unit: string;
  isFloat32: boolean;
}

export const dashboardRegisters: readonly DashboardRegister[] = [
  { address: 0, fc: 4, label: 'Voltage L1', unit: 'V', isFloat32: true },
  { address: 6, fc: 4, label: 'Current L1', unit: 'A', isFloat32: true },
  { address: 12, fc: 4, label: 'Power L1', unit: 'W', isFloat32: true },
  { address: 70, fc: 4, label: 'Frequency', unit: 'Hz', isFloat32: true },
  { address: 72, fc: 4, label: 'Import kWh', unit: 'kWh', isFloat32: true },
];

export const pollIntervalOptions: readonly { value: number; label: string }[] = [
  { value: 1000, label: '1s' },
  { value: 2000, label: '2s' },
  { value: 5000, label: '5s' },
  { value: 10000, label: '10s' },
  { value: 30000, label: '30s' },
  { value: 60000, label: '60s' },
];

export type CardStatus = 'online' | 'error';

export interface DashboardCard {
  connectionId: string;
  name: string;
  pollInterval: number;
  registers: DashboardRegister[];
  values: Record<number, number>;
  lastPoll: string | null;
  status: CardStatus;
}

export function newCard(connection: ConnectionInfo): DashboardCard {
  return {
    connectionId: connection.id,
    name: connection.details,
    pollInterval: 5000,
    registers: dashboardRegisters.map((register) => ({ ...register })),
    values: {},
    lastPoll: null,
    status: 'online',
  };
}

/** The cards in the order of the links: a listed link keeps its card as it is, a new one gets a fresh card. */
export function rebuildCards(cards: DashboardCard[], connections: ConnectionInfo[]): DashboardCard[] {
  const byId = new Map(cards.map((card) => [card.connectionId, card]));
  return connections.map((connection) => byId.get(connection.id) ?? newCard(connection));
}

/** Changes when a card comes or goes or its interval changes; names, values and statuses leave it alone. */
export function timerKey(cards: DashboardCard[]): string {
  return cards.map((card) => `${card.connectionId}-${card.pollInterval}-${card.registers.length}`).join(',');
}

/** A Float32 from two words, first word high, to one decimal (not finite: 0); otherwise the first word. */
export function registerValue(words: number[], isFloat32: boolean): number {
  if (isFloat32 && words.length >= 2) {
    const view = new DataView(new ArrayBuffer(4));
    view.setUint16(0, words[0]);
    view.setUint16(2, words[1]);
    const value = view.getFloat32(0);
    return Number.isFinite(value) ? Math.round(value * 10) / 10 : 0;
  }
  return words[0] ?? 0;
}

export interface DeviceCounts {
  devices: number;
  online: number;
  offline: number;
}

export function deviceCounts(cards: DashboardCard[], demoDevices: DemoDevice[] | null): DeviceCounts {
  const statuses = [
    ...(demoDevices ?? []).map((device) => device.status as string),
    ...cards.map((card) => card.status as string),
  ];
  const online = statuses.filter((status) => status === 'online').length;
  return { devices: statuses.length, online, offline: statuses.length - online };
}
