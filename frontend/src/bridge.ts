/** One delivered backend event, as a handler of `listenEvent` receives it. */
export interface EventRecord<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type EventHandler<T = unknown> = (record: EventRecord<T>) => void;

export type Unsubscribe = () => Promise<void>;

const missingChannelText = 'Korvane IPC channel is not available';

function channel(): Promise<KorvaneIpc> {
  const ipc = window.__KORVANE_IPC__;
  return ipc ? Promise.resolve(ipc) : Promise.reject(missingChannelText);
}

// The backend reads JSON: undefined members vanish and null stays, at every depth.
function asJson(args: object): object {
  return JSON.parse(JSON.stringify(args)) as object;
}

export async function callCommand<T = unknown>(command: string, args: object = {}): Promise<T> {
  const ipc = await channel();
  return (await ipc.invoke(command, asJson(args))) as T;
}

function deliver<T>(handler: EventHandler<T>, record: EventRecord<T>): void {
  try {
    handler(record);
  } catch (error) {
    console.error(`Handler of ${record.event} failed:`, error);
  }
}

export async function listenEvent<T = unknown>(event: string, handler: EventHandler<T>): Promise<Unsubscribe> {
  const ipc = await channel();
  let delivering = true;
  let id: number | undefined;
  // Events that arrive before the backend has told us the subscription id wait here, in order.
  const early: unknown[] = [];

  id = await ipc.listen(event, (payload) => {
    if (!delivering) return;
    if (id === undefined) {
      early.push(payload);
      return;
    }
    deliver(handler, { event, id, payload: payload as T });
  });
  const subscriptionId = id;
  for (const payload of early.splice(0)) {
    deliver(handler, { event, id: subscriptionId, payload: payload as T });
  }

  let removal: Promise<void> | undefined;
  return () => {
    delivering = false;
    removal ??= ipc.unlisten(subscriptionId);
    return removal;
  };
}
