export interface Shortcut {
  keys: string;
  description: string;
}

export const shortcutTable: readonly Shortcut[] = [
  { keys: 'Ctrl+1 \u2026 7', description: 'Wissel naar tab 1-7' },
  { keys: 'Ctrl+N', description: 'Nieuwe verbinding (Connect tab)' },
  { keys: 'Ctrl+L', description: 'Toggle console open/dicht' },
  { keys: 'Ctrl+K', description: 'Focus zoekbalk (Templates)' },
  { keys: 'Escape', description: 'Sluit dialoog / popover' },
  { keys: 'Ctrl+/', description: 'Toon dit shortcuts overzicht' },
];
