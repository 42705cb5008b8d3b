import type { RegisterConfig } from '../../types';

export interface RegisterRow {
  key: number;
  address: number;
  function_code: number;
  data_type: string;
  label: string;
  active: boolean;
}

export const dataTypes = ['UInt16', 'Int16', 'Float32', 'Bool'] as const;

export const initialRows: RegisterRow[] = [
  { key: 1, address: 0, function_code: 4, data_type: 'Float32', label: 'Voltage L1', active: true },
  { key: 2, address: 70, function_code: 4, data_type: 'Float32', label: 'Frequency', active: true },
];

export function withNewRow(rows: RegisterRow[]): RegisterRow[] {
  const key = Math.max(0, ...rows.map((row) => row.key)) + 1;
  return [
    ...rows,
    { key, address: 0, function_code: 4, data_type: 'UInt16', label: `Reg ${rows.length + 1}`, active: true },
  ];
}

/** The active rows as the backend takes them, in table order. */
export function registerConfigs(rows: RegisterRow[]): RegisterConfig[] {
  return rows
    .filter((row) => row.active)
    .map(({ address, function_code, data_type, label }) => ({ address, function_code, data_type, label }));
}

/** The labels of the active rows, each once, in row order. */
export function activeLabels(rows: RegisterRow[]): string[] {
  return [...new Set(rows.filter((row) => row.active).map((row) => row.label))];
}
