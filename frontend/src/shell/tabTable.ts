export interface Tab {
  id: string;
  label: string;
}

/** The tabs in their order; a tab's position is its Ctrl+digit shortcut. */
export const tabTable: readonly Tab[] = [
  { id: 'connect', label: 'Connect' },
  { id: 'discover', label: 'Discover' },
  { id: 'explorer', label: 'Explorer' },
  { id: 'scanner', label: 'Scanner' },
  { id: 'dashboard', label: 'Dashboard' },
  { id: 'logger', label: 'Logger' },
  { id: 'templates', label: 'Templates' },
];
