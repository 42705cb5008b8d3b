import { useEffect, useState, useSyncExternalStore } from 'react';
import { listenEvent, type Unsubscribe } from '../../bridge';
import { onMotionFrame } from '../../common/pulse';
import type { LogDataPointEvent } from '../../types';
import { chartValue, mergeLiveValues, type ChartPoint, type LiveValue } from './chartPoints';
import { clockText } from './loggerTexts';

// A hidden window's timers slow down; its values are merged once this many wait, so the batch stays bounded.
export const liveBatchLimit = 1000;

/**
 * The live points of the session being recorded, held apart from the view's state: a new batch draws only
 * what shows the points (`useLivePointList`), not the whole view around them.
 */
export class LivePoints {
  private points: ChartPoint[] = [];
  private readonly listeners = new Set<() => void>();

  readonly current = (): ChartPoint[] => this.points;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  merge(values: LiveValue[]): void {
    this.replace(mergeLiveValues(this.points, values));
  }

  clear(): void {
    this.replace([]);
  }

  private replace(points: ChartPoint[]): void {
    if (points === this.points) return;
    this.points = points;
    for (const listener of this.listeners) listener();
  }
}

export function useLivePointList(livePoints: LivePoints): ChartPoint[] {
  return useSyncExternalStore(livePoints.subscribe, livePoints.current);
}

/**
 * The live points of the view; the subscription is made anew for every session id, and values are gathered
 * until the next motion frame, or up to the batch limit, and merged into the points in one update.
 */
export function useLivePoints(sessionId: string | null): LivePoints {
  const [livePoints] = useState(() => new LivePoints());

  useEffect(() => {
    const buffer: LiveValue[] = [];
    let stopWaiting: (() => void) | null = null;
    let unsubscribe: Unsubscribe | undefined;
    let subscribed = true;

    const flush = () => {
      stopWaiting?.();
      stopWaiting = null;
      livePoints.merge(buffer.splice(0));
    };

    // The values of one polling cycle share their time stamp, so its clock text is made once.
    let lastTimestamp: number | null = null;
    let lastTime = '';
    const timeOf = (timestamp: number) => {
      if (timestamp !== lastTimestamp) {
        lastTimestamp = timestamp;
        lastTime = clockText(timestamp);
      }
      return lastTime;
    };

    listenEvent<LogDataPointEvent>('log_data_point', ({ payload }) => {
      if (sessionId === null || payload.session_id !== sessionId) return;
      buffer.push({
        time: timeOf(payload.timestamp),
        label: payload.label,
        value: chartValue(payload.interpreted_value),
      });
      if (buffer.length >= liveBatchLimit) flush();
      else stopWaiting ??= onMotionFrame(flush);
    }).then(
      (remove) => {
        if (subscribed) unsubscribe = remove;
        else void remove();
      },
      () => {},
    );

    return () => {
      subscribed = false;
      stopWaiting?.();
      void unsubscribe?.();
    };
  }, [sessionId, livePoints]);

  return livePoints;
}
