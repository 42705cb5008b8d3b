// A stand-in for the channel object that the native window injects as `window.__KORVANE_IPC__`.
// It keeps the real channel's rules: answers and payloads travel as JSON (a fresh copy each time, undefined
// becomes null), a failed command rejects with a text, listen resolves with a numeric id, and events reach
// only the listeners that are live when they are emitted.

// A handler reads whatever argument object the page sent.
export type FakeHandler = (args: any) => unknown;

export interface FakeCall {
  command: string;
  args: Record<string, unknown>;
}

function overJson<T>(value: T): T {
  return JSON.parse(JSON.stringify(value ?? null)) as T;
}

export class FakeIpc implements KorvaneIpc {
  /** Every invoke, in the order made. */
  readonly calls: FakeCall[] = [];
  private readonly handlers = new Map<string, FakeHandler>();
  private readonly subscriptions = new Map<number, { event: string; handler: (payload: unknown) => void }>();
  private nextSubscriptionId = 1;

  constructor(handlers: Record<string, FakeHandler> = {}) {
    for (const [command, handler] of Object.entries(handlers)) this.handle(command, handler);
  }

  /** Sets or replaces the answer of a command; a handler may return a value or a promise. */
  handle(command: string, handler: FakeHandler): void {
    this.handlers.set(command, handler);
  }

  async invoke(command: string, args: object): Promise<unknown> {
    this.calls.push({ command, args: args as Record<string, unknown> });
    const handler = this.handlers.get(command);
    if (!handler) throw `command ${command} not found`;
    try {
      return overJson(await handler(args));
    } catch (error) {
      throw String(error);
    }
  }

  listen(event: string, handler: (payload: unknown) => void): Promise<number> {
    const id = this.nextSubscriptionId++;
    this.subscriptions.set(id, { event, handler });
    return Promise.resolve(id);
  }

  unlisten(id: number): Promise<void> {
    this.subscriptions.delete(id);
    return Promise.resolve();
  }

  /** Delivers the payload, synchronously, to every live listener of the event. */
  emit(event: string, payload: unknown): void {
    for (const subscription of [...this.subscriptions.values()]) {
      if (subscription.event === event) subscription.handler(overJson(payload));
    }
  }

  /** The number of live listeners of the event. */
  listeners(event: string): number {
    return [...this.subscriptions.values()].filter((subscription) => subscription.event === event).length;
  }
}

let installed: FakeIpc | undefined;

export function installFakeIpc(handlers: Record<string, FakeHandler> = {}): FakeIpc {
  installed = new FakeIpc(handlers);
  window.__KORVANE_IPC__ = installed;
  return installed;
}

export function uninstallFakeIpc(): void {
  if (installed && typeof window !== 'undefined' && window.__KORVANE_IPC__ === installed) {
    delete window.__KORVANE_IPC__;
  }
  installed = undefined;
}
