import { create } from 'zustand';
import type { ScanResult } from '../types';
import type { ConsoleEntry } from './connectionStore';
import {
  demoDevices,
  generateConsoleEntries,
  generateLogPoints,
  generateScanResults,
  type DemoDevice,
  type DemoLogPoint,
} from './demoData';

export interface DemoState {
  active: boolean;
  toggle: () => void;
  devices: DemoDevice[];
  logPoints: DemoLogPoint[];
  scanResults: ScanResult[];
  consoleEntries: ConsoleEntry[];
}

// Generated once, when the page's script starts: switching demo mode off and on shows the same data.
const loadedAt = new Date();
const logPoints = generateLogPoints(loadedAt.getTime());
const scanResults = generateScanResults();
const consoleEntries = generateConsoleEntries(loadedAt);

export const useDemoStore = create<DemoState>()((set) => ({
  active: false,
  toggle: () => set((state) => ({ active: !state.active })),
  devices: demoDevices,
  logPoints,
  scanResults,
  consoleEntries,
}));
