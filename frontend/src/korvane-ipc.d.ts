// The channel object that the native window injects into the page before any script runs.
interface KorvaneIpc {
  /** Resolves with the command's JSON result; rejects with the error text. */
  invoke(command: string, args: object): Promise<unknown>;
  /** Calls the handler with each event's JSON payload; resolves with the subscription id. */
  listen(event: string, handler: (payload: unknown) => void): Promise<number>;
  unlisten(id: number): Promise<void>;
}

interface Window {
  __KORVANE_IPC__?: KorvaneIpc;
}
