import type { ScanError, ScanProgress, ScanResult } from '../../types';

export interface ScanData {
  results: ScanResult[];
  errors: ScanError[];
  progress: ReadonlyMap<number, ScanProgress>;
}

export const emptyScanData: ScanData = { results: [], errors: [], progress: new Map() };

/** Events received since the last update of the view, in order of arrival. */
export interface EventBatch {
  results: ScanResult[];
  errors: ScanError[];
  progress: ScanProgress[];
}

export const newEventBatch = (): EventBatch => ({ results: [], errors: [], progress: [] });

export function isEmptyBatch(batch: EventBatch): boolean {
  return batch.results.length === 0 && batch.errors.length === 0 && batch.progress.length === 0;
}

/** The data with a batch applied: lists appended to, each code's progress replaced by its newest entry. */
export function applyBatch(data: ScanData, batch: EventBatch): ScanData {
  let progress = data.progress;
  if (batch.progress.length > 0) {
    const next = new Map(progress);
    for (const entry of batch.progress) next.set(entry.function_code, entry);
    progress = next;
  }
  return {
    results: batch.results.length > 0 ? data.results.concat(batch.results) : data.results,
    errors: batch.errors.length > 0 ? data.errors.concat(batch.errors) : data.errors,
    progress,
  };
}
