import { beforeEach, describe, expect, it } from 'vitest';
import { demoDevices } from './demoData';
import { useDemoStore } from './demoStore';

beforeEach(() => {
  useDemoStore.setState(useDemoStore.getInitialState(), true);
});

describe('useDemoStore', () => {
  it('starts off, with the demo data made at load', () => {
    const state = useDemoStore.getState();
    expect(state.active).toBe(false);
    expect(state.devices).toBe(demoDevices);
    expect(state.logPoints).toHaveLength(500);
    expect(state.scanResults).toHaveLength(21);
    expect(state.consoleEntries).toHaveLength(28);
    expect(state.logPoints.at(-1)!.ts).toBeLessThanOrEqual(Date.now() - 3_600);
  });

  it('flips on and off and shows the same data each time', () => {
    const { logPoints, scanResults, consoleEntries } = useDemoStore.getState();
    useDemoStore.getState().toggle();
    expect(useDemoStore.getState().active).toBe(true);
    useDemoStore.getState().toggle();
    expect(useDemoStore.getState().active).toBe(false);
    useDemoStore.getState().toggle();
    const state = useDemoStore.getState();
    expect(state.active).toBe(true);
    expect(state.logPoints).toBe(logPoints);
    expect(state.scanResults).toBe(scanResults);
    expect(state.consoleEntries).toBe(consoleEntries);
  });
});
