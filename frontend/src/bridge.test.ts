import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { callCommand, listenEvent, type EventRecord } from './bridge';

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// Stands in for the object that the native window injects. Every call waits until the test answers it,
// and the "backend" keeps emitting to a subscription until its unlisten has been answered.
class FakeChannel implements KorvaneIpc {
  invocations: { command: string; args: object; reply: Deferred<unknown> }[] = [];
  subscriptions = new Map<number, { event: string; handler: (payload: unknown) => void }>();
  listenReplies: Deferred<number>[] = [];
  unlistenCalls: { id: number; reply: Deferred<void> }[] = [];
  private nextId = 7;

  invoke(command: string, args: object): Promise<unknown> {
    const reply = deferred<unknown>();
    this.invocations.push({ command, args, reply });
    return reply.promise;
  }

  listen(event: string, handler: (payload: unknown) => void): Promise<number> {
    const id = this.nextId++;
    this.subscriptions.set(id, { event, handler });
    const reply = deferred<number>();
    this.listenReplies.push(reply);
    return reply.promise.then(() => id);
  }

  unlisten(id: number): Promise<void> {
    const reply = deferred<void>();
    this.unlistenCalls.push({ id, reply });
    return reply.promise.then(() => {
      this.subscriptions.delete(id);
    });
  }

  emit(event: string, payload: unknown): void {
    for (const subscription of this.subscriptions.values()) {
      if (subscription.event === event) subscription.handler(payload);
    }
  }

  async subscribe(event: string, handler: (record: EventRecord) => void) {
    const pending = listenEvent(event, handler);
    await settle();
    this.listenReplies.at(-1)!.resolve(0);
    return pending;
  }
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let channel: FakeChannel;

beforeEach(() => {
  channel = new FakeChannel();
  window.__KORVANE_IPC__ = channel;
});

afterEach(() => {
  delete window.__KORVANE_IPC__;
  vi.restoreAllMocks();
});

describe('callCommand', () => {
  it.each([
    ['no argument object', undefined, {}],
    ['an empty object', {}, {}],
    ['an undefined key', { search: 'eastron', category: undefined }, { search: 'eastron' }],
    ['a null key', { functionCode: 3, connectionId: null }, { functionCode: 3, connectionId: null }],
    [
      'undefined and null inside a nested record',
      { profile: { name: 'Meter', tcp_ip: undefined, rtu_port: null, registers: [] } },
      { profile: { name: 'Meter', rtu_port: null, registers: [] } },
    ],
    ['an array of values', { address: 0, values: [1, 0, 65535] }, { address: 0, values: [1, 0, 65535] }],
  ])('sends %s as JSON', async (_case, args, sent) => {
    const result = callCommand('some_command', args);
    await settle();
    expect(channel.invocations).toHaveLength(1);
    expect(channel.invocations[0].command).toBe('some_command');
    expect(channel.invocations[0].args).toStrictEqual(sent);
    channel.invocations[0].reply.resolve(null);
    await expect(result).resolves.toBeNull();
  });

  it('does not change the caller’s argument object', async () => {
    const args = { sessionId: 'a', path: undefined };
    void callCommand('export_log', args);
    await settle();
    expect(args).toStrictEqual({ sessionId: 'a', path: undefined });
    expect('path' in args).toBe(true);
  });

  it.each([
    ['an array', [1, 2, 3]],
    ['an object', { id: 'conn-1', conn_type: 'tcp' }],
    ['a text', 'Hello, Korvane!'],
    ['a number', 0],
  ])('resolves with %s as the backend answered it', async (_case, answer) => {
    const result = callCommand('read_registers');
    await settle();
    channel.invocations[0].reply.resolve(answer);
    expect(await result).toBe(answer);
  });

  it.each([
    'Modbus exception: Illegal data address',
    'invalid args `slaveId` for command `connect_tcp`: command connect_tcp missing required key slaveId',
    '',
  ])('rejects with the error text unchanged: %j', async (text) => {
    const result = callCommand('connect_tcp', { ip: '127.0.0.1', port: 502 });
    await settle();
    channel.invocations[0].reply.reject(text);
    await expect(result).rejects.toBe(text);
  });

  it('lets calls overlap and settles each with its own answer, in the order the backend answers', async () => {
    const first = callCommand('list_connections');
    const second = callCommand('list_connections');
    await settle();
    expect(channel.invocations).toHaveLength(2);
    const settled: string[] = [];
    void first.then((value) => settled.push(`first:${String(value)}`));
    void second.then((value) => settled.push(`second:${String(value)}`));
    channel.invocations[1].reply.resolve('b');
    await settle();
    channel.invocations[0].reply.resolve('a');
    await settle();
    expect(settled).toEqual(['second:b', 'first:a']);
  });

  it('rejects with a text when the page has no channel', async () => {
    delete window.__KORVANE_IPC__;
    const error = await callCommand('greet', { name: 'Korvane' }).catch((reason: unknown) => reason);
    expect(typeof error).toBe('string');
  });
});

describe('listenEvent', () => {
  it('hands each payload to the handler, in order, as an event record', async () => {
    const records: EventRecord[] = [];
    await channel.subscribe('scan_progress', (record) => records.push(record));
    const payloads = [{ current: 1, total: 3 }, { current: 2, total: 3 }, null];
    payloads.forEach((payload) => channel.emit('scan_progress', payload));
    expect(records).toStrictEqual(payloads.map((payload) => ({ event: 'scan_progress', id: 7, payload })));
    expect(records[0].payload).toBe(payloads[0]);
  });

  it('delivers events that arrive before the subscription id, after it and in order', async () => {
    const records: EventRecord[] = [];
    const pending = listenEvent('scan_result', (record) => records.push(record));
    await settle();
    channel.emit('scan_result', 'first');
    channel.emit('scan_result', 'second');
    expect(records).toEqual([]);
    channel.listenReplies[0].resolve(0);
    await pending;
    channel.emit('scan_result', 'third');
    expect(records.map((record) => [record.id, record.payload])).toEqual([
      [7, 'first'],
      [7, 'second'],
      [7, 'third'],
    ]);
  });

  it('rejects with the backend’s text when the subscription fails', async () => {
    const pending = listenEvent('log_data_point', () => {});
    await settle();
    channel.listenReplies[0].reject('event name not allowed');
    await expect(pending).rejects.toBe('event name not allowed');
  });

  it('rejects with a text when the page has no channel', async () => {
    delete window.__KORVANE_IPC__;
    const error = await listenEvent('scan_result', () => {}).catch((reason: unknown) => reason);
    expect(typeof error).toBe('string');
  });

  it('stops local delivery before it asks the backend, and settles when the backend has dropped it', async () => {
    const payloads: unknown[] = [];
    const unsubscribe = await channel.subscribe('discovery_result', (record) => payloads.push(record.payload));
    channel.emit('discovery_result', 'before');

    const deliveredWhenAsked: unknown[][] = [];
    const unlisten = channel.unlisten.bind(channel);
    channel.unlisten = (id) => {
      channel.emit('discovery_result', 'while asking');
      deliveredWhenAsked.push([...payloads]);
      return unlisten(id);
    };

    let gone = false;
    const removal = unsubscribe().then(() => {
      gone = true;
    });
    channel.emit('discovery_result', 'after, backend still sending');
    await settle();

    expect(channel.unlistenCalls.map((call) => call.id)).toEqual([7]);
    expect(deliveredWhenAsked).toEqual([['before']]);
    expect(payloads).toEqual(['before']);
    expect(gone).toBe(false);

    channel.unlistenCalls[0].reply.resolve();
    await removal;
    expect(channel.subscriptions.size).toBe(0);
  });

  it('asks the backend once when unsubscribed twice, and both calls settle', async () => {
    const unsubscribe = await channel.subscribe('scan_complete', () => {});
    const first = unsubscribe();
    const second = unsubscribe();
    await settle();
    expect(channel.unlistenCalls).toHaveLength(1);
    channel.unlistenCalls[0].reply.resolve();
    await expect(Promise.all([first, second])).resolves.toEqual([undefined, undefined]);
    await expect(unsubscribe()).resolves.toBeUndefined();
    expect(channel.unlistenCalls).toHaveLength(1);
  });

  it('passes a failed removal on to the caller, with delivery stopped all the same', async () => {
    const handler = vi.fn();
    const unsubscribe = await channel.subscribe('scan_error', handler);
    const removal = unsubscribe();
    await settle();
    channel.unlistenCalls[0].reply.reject('unknown subscription');
    await expect(removal).rejects.toBe('unknown subscription');
    channel.emit('scan_error', { address: 1 });
    expect(handler).not.toHaveBeenCalled();
  });

  it('keeps other subscriptions to the same event when one ends', async () => {
    const kept: unknown[] = [];
    const ended: unknown[] = [];
    await channel.subscribe('log_data_point', (record) => kept.push(record.payload));
    const unsubscribe = await channel.subscribe('log_data_point', (record) => ended.push(record.payload));
    void unsubscribe();
    channel.emit('log_data_point', 1);
    expect(kept).toEqual([1]);
    expect(ended).toEqual([]);
  });

  it('confines a handler’s exception to that one delivery', async () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const seen: unknown[] = [];
    const others: unknown[] = [];
    await channel.subscribe('scan_result', (record) => {
      seen.push(record.payload);
      if (record.payload === 'bad') throw new Error('view failed');
    });
    await channel.subscribe('scan_result', (record) => others.push(record.payload));

    expect(() => channel.emit('scan_result', 'bad')).not.toThrow();
    channel.emit('scan_result', 'good');

    expect(seen).toEqual(['bad', 'good']);
    expect(others).toEqual(['bad', 'good']);
    expect(consoleError).toHaveBeenCalledTimes(1);
  });
});
