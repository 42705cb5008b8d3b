// The scanner's fixed tables.

export const scanFunctionCodes = [1, 2, 3, 4] as const;

export const fcLongLabels: Record<number, string> = {
  1: 'FC01 — Read Coils',
  2: 'FC02 — Read Discrete Inputs',
  3: 'FC03 — Read Holding Registers',
  4: 'FC04 — Read Input Registers',
};

export const fcShortLabels: Record<number, string> = { 1: 'FC01', 2: 'FC02', 3: 'FC03', 4: 'FC04' };

/** Holding registers count from 40001 and input registers from 30001, so the bases do not rise with the code. */
export const dataModelBase: Record<number, number> = { 1: 1, 2: 10001, 3: 40001, 4: 30001 };

export const scanRangePresets = [
  { label: 'Eerste 1000', start: 0, end: 999 },
  { label: 'Eerste 10.000', start: 0, end: 9999 },
  { label: 'Alles', start: 0, end: 65535 },
] as const;

export const scanBatchSizes = [10, 25, 50, 100, 125] as const;

export const typeHints = ['Float32?', 'ASCII?', 'UInt16', 'Zero'] as const;
