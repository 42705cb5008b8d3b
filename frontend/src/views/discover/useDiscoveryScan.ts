import { useCallback, useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { callCommand, listenEvent, type Unsubscribe } from '../../bridge';
import type { DiscoveryProgress, RtuDiscoveryResult, TcpDiscoveryResult } from '../../types';
import type { DiscoverMode } from './discoverTexts';

export interface DiscoveryResults {
  tcp: TcpDiscoveryResult[];
  rtu: RtuDiscoveryResult[];
}

// Events of the running scan that have not been drawn yet.
interface PendingEvents {
  mode: DiscoverMode;
  results: (TcpDiscoveryResult | RtuDiscoveryResult)[];
  progress: DiscoveryProgress | null;
}

function appended(results: DiscoveryResults, mode: DiscoverMode, batch: PendingEvents['results']): DiscoveryResults {
  return mode === 'tcp'
    ? { ...results, tcp: results.tcp.concat(batch as TcpDiscoveryResult[]) }
    : { ...results, rtu: results.rtu.concat(batch as RtuDiscoveryResult[]) };
}

/**
 * One discovery at a time: listens to its progress and results before the command goes out, moves what arrived
 * into the state once per animation frame, and stops listening when the command answers or the view goes.
 */
export function useDiscoveryScan() {
  const [scanning, setScanning] = useState(false);
  const [progress, setProgress] = useState<DiscoveryProgress | null>(null);
  const [results, setResults] = useState<DiscoveryResults>({ tcp: [], rtu: [] });
  const [startTime, setStartTime] = useState<number | null>(null);

  const alive = useRef(true);
  const subscriptions = useRef<Unsubscribe[]>([]);
  const pending = useRef<PendingEvents>({ mode: 'tcp', results: [], progress: null });
  const frame = useRef<number | null>(null);
  const highest = useRef(0);

  const cancelFrame = useCallback(() => {
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
  }, []);

  const flush = useCallback(() => {
    cancelFrame();
    const { mode, results: batch, progress: latest } = pending.current;
    pending.current = { mode, results: [], progress: null };
    if (latest !== null) setProgress(latest);
    if (batch.length > 0) setResults((current) => appended(current, mode, batch));
  }, [cancelFrame]);

  // Committed within the frame itself, so what arrived is painted in this frame rather than the next.
  const schedule = useCallback(() => {
    frame.current ??= requestAnimationFrame(() => {
      frame.current = null;
      flushSync(flush);
    });
  }, [flush]);

  const endSubscriptions = useCallback(() => {
    for (const end of subscriptions.current.splice(0)) void end();
  }, []);

  // Keeps a subscription, or ends it at once when the view went away while it was being made.
  const keep = useCallback((end: Unsubscribe) => {
    if (alive.current) subscriptions.current.push(end);
    else void end();
  }, []);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      endSubscriptions();
      cancelFrame();
    };
  }, [endSubscriptions, cancelFrame]);

  const start = useCallback(
    async (mode: DiscoverMode, command: string, args: object) => {
      setScanning(true);
      setProgress(null);
      setStartTime(Date.now());
      endSubscriptions();
      cancelFrame();
      pending.current = { mode, results: [], progress: null };
      highest.current = 0;
      setResults((current) => ({ ...current, [mode]: [] }));
      try {
        keep(
          await listenEvent<DiscoveryProgress>('discovery_progress', ({ payload }) => {
            // Probes run side by side and report in any order: a count below one already seen is stale.
            if (payload.scanned < highest.current) return;
            highest.current = payload.scanned;
            pending.current.progress = payload;
            schedule();
          }),
        );
        keep(
          await listenEvent<TcpDiscoveryResult | RtuDiscoveryResult>('discovery_result', ({ payload }) => {
            pending.current.results.push(payload);
            schedule();
          }),
        );
        await callCommand(command, args);
      } catch {
        // A refused or failed scan only ends the scanning state.
      }
      // The last results and the idle form in the same task as the answer, not a task later.
      flushSync(() => {
        flush();
        setScanning(false);
      });
      endSubscriptions();
    },
    [cancelFrame, endSubscriptions, flush, keep, schedule],
  );

  const stop = useCallback(() => {
    callCommand('stop_scan').catch(() => {});
  }, []);

  return { scanning, progress, results, startTime, start, stop };
}
