import { useCallback, useEffect, useRef, useState } from 'react';
import { callCommand, listenEvent, type Unsubscribe } from '../../bridge';
import type { ScanError, ScanProgress, ScanResult } from '../../types';
import { applyBatch, emptyScanData, isEmptyBatch, newEventBatch, type EventBatch, type ScanData } from './scanBatch';

export interface ScanRequest {
  functionCodes: number[];
  startAddress: number | null;
  endAddress: number | null;
  batchSize: number;
}

/** A register scan in the backend and what its events bring. Events go into a batch that reaches the view's
 * state once per animation frame, in one update. */
export function useRegisterScan() {
  const [scanning, setScanning] = useState(false);
  const [data, setData] = useState<ScanData>(emptyScanData);
  const batch = useRef<EventBatch>(newEventBatch());
  const frame = useRef<number | null>(null);
  const subscriptions = useRef<Unsubscribe[]>([]);
  const mounted = useRef(true);

  const flush = useCallback(() => {
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
    const arrived = batch.current;
    if (isEmptyBatch(arrived)) return;
    batch.current = newEventBatch();
    setData((current) => applyBatch(current, arrived));
  }, []);

  const schedule = useCallback(() => {
    frame.current ??= requestAnimationFrame(flush);
  }, [flush]);

  const endSubscriptions = useCallback(() => {
    for (const end of subscriptions.current.splice(0)) end().catch(() => {});
  }, []);

  // A scan outlives the view; its events no longer reach it.
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      endSubscriptions();
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    };
  }, [endSubscriptions]);

  const keep = useCallback(
    (end: Unsubscribe) => {
      subscriptions.current.push(end);
      if (!mounted.current) endSubscriptions();
    },
    [endSubscriptions],
  );

  const start = useCallback(
    async (request: ScanRequest) => {
      setScanning(true);
      batch.current = newEventBatch();
      setData(emptyScanData);
      endSubscriptions();
      try {
        // In place before the command is sent, so that its first events are not missed.
        keep(
          await listenEvent<ScanProgress>('scan_progress', ({ payload }) => {
            batch.current.progress.push(payload);
            schedule();
          }),
        );
        keep(
          await listenEvent<ScanResult>('scan_result', ({ payload }) => {
            batch.current.results.push(payload);
            schedule();
          }),
        );
        keep(
          await listenEvent<ScanError>('scan_error', ({ payload }) => {
            batch.current.errors.push(payload);
            schedule();
          }),
        );
        // The scan's end is the command's answer.
        keep(await listenEvent('scan_complete', () => {}));
        await callCommand('scan_registers', request);
      } catch {
        // A refused or broken scan just ends; what arrived stays shown.
      }
      flush();
      endSubscriptions();
      setScanning(false);
    },
    [endSubscriptions, flush, keep, schedule],
  );

  const stop = useCallback(() => {
    callCommand('stop_register_scan').catch(() => {});
  }, []);

  /** Shows results made elsewhere (the demo's) while the list is empty. */
  const showResults = useCallback((results: ScanResult[]) => {
    setData((current) => (current.results.length === 0 ? { ...current, results } : current));
  }, []);

  return { scanning, ...data, start, stop, showResults };
}
