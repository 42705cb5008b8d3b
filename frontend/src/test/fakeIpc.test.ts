import { describe, expect, it } from 'vitest';
import { callCommand, listenEvent } from '../bridge';
import { installFakeIpc, uninstallFakeIpc } from './fakeIpc';

describe('the fake channel', () => {
  it('answers from its table and records every call in order', async () => {
    const ipc = installFakeIpc({ list_connections: () => [], read_registers: ({ count }) => [count, 7] });
    const values = callCommand('read_registers', { functionCode: 3, count: 2, connectionId: null });
    await expect(values).resolves.toEqual([2, 7]);
    await expect(callCommand('list_connections')).resolves.toEqual([]);
    expect(ipc.calls).toEqual([
      { command: 'read_registers', args: { functionCode: 3, count: 2, connectionId: null } },
      { command: 'list_connections', args: {} },
    ]);
  });

  it('answers as JSON: a fresh copy each time, and null for nothing', async () => {
    const answer = { id: 'a', details: 'x' };
    installFakeIpc({ load: () => answer, disconnect: () => undefined, later: () => Promise.resolve(5) });
    const received = await callCommand('load');
    expect(received).toEqual(answer);
    expect(received).not.toBe(answer);
    await expect(callCommand('disconnect')).resolves.toBeNull();
    await expect(callCommand('later')).resolves.toBe(5);
  });

  const failing = (reason: unknown) => () => {
    throw reason;
  };

  it.each([
    ['a thrown text', failing('Connection failed: refused'), 'Connection failed: refused'],
    ['a rejected promise', () => Promise.reject('Read coils failed: timeout'), 'Read coils failed: timeout'],
    ['a thrown error', failing(new Error('boom')), 'Error: boom'],
  ])('rejects with a text for %s', async (_case, handler, text) => {
    installFakeIpc({ connect_tcp: handler });
    await expect(callCommand('connect_tcp')).rejects.toBe(text);
  });

  it('rejects an unknown command, and handle sets or replaces an answer', async () => {
    const ipc = installFakeIpc({ get_local_ip: () => '127.0.0.1' });
    await expect(callCommand('greet')).rejects.toBe('command greet not found');
    ipc.handle('greet', () => 'hello');
    ipc.handle('get_local_ip', () => '127.0.0.2');
    await expect(callCommand('greet')).resolves.toBe('hello');
    await expect(callCommand('get_local_ip')).resolves.toBe('127.0.0.2');
  });

  it('delivers events to live listeners only, synchronously', async () => {
    const ipc = installFakeIpc();
    const first: unknown[] = [];
    const second: unknown[] = [];
    const stopFirst = await listenEvent('scan_result', (record) => first.push(record.payload));
    await listenEvent('scan_result', (record) => second.push(record.payload));
    await listenEvent('scan_progress', () => {});
    expect(ipc.listeners('scan_result')).toBe(2);

    ipc.emit('scan_result', { address: 1 });
    expect(first).toEqual([{ address: 1 }]);
    await stopFirst();
    expect(ipc.listeners('scan_result')).toBe(1);
    ipc.emit('scan_result', { address: 2 });
    ipc.emit('discovery_result', { address: 3 });

    expect(first).toEqual([{ address: 1 }]);
    expect(second).toEqual([{ address: 1 }, { address: 2 }]);
  });

  it('gives each subscription its own numeric id', async () => {
    const ipc = installFakeIpc();
    const ids = [await ipc.listen('a', () => {}), await ipc.listen('a', () => {})];
    expect(ids.every((id) => typeof id === 'number')).toBe(true);
    expect(new Set(ids).size).toBe(2);
    await ipc.unlisten(ids[0]);
    expect(ipc.listeners('a')).toBe(1);
  });

  it('leaves the page without a channel once uninstalled', async () => {
    installFakeIpc();
    uninstallFakeIpc();
    expect(window.__KORVANE_IPC__).toBeUndefined();
    await expect(callCommand('list_connections')).rejects.toEqual(expect.any(String));
  });
});
