import { tabTable } from './tabTable';

export type ShortcutAction =
  | { kind: 'toggle-demo' }
  | { kind: 'select-tab'; tab: string }
  | { kind: 'toggle-console' }
  | { kind: 'search-templates' }
  | { kind: 'toggle-overlay' }
  | { kind: 'close-overlay' };

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/** The shell's action for a key press, or null for a key that passes to the page untouched. */
export function shortcutAction(press: KeyPress, overlayOpen: boolean): ShortcutAction | null {
  const ctrl = press.ctrlKey || press.metaKey;
  const letter = press.key.toLowerCase();
  if (ctrl && press.shiftKey && letter === 'd') return { kind: 'toggle-demo' };
  if (ctrl && /^[1-7]$/.test(press.key)) return { kind: 'select-tab', tab: tabTable[Number(press.key) - 1].id };
  if (ctrl && letter === 'l') return { kind: 'toggle-console' };
  if (ctrl && letter === 'n') return { kind: 'select-tab', tab: 'connect' };
  if (ctrl && letter === 'k') return { kind: 'search-templates' };
  if (ctrl && (press.key === '/' || press.key === '?')) return { kind: 'toggle-overlay' };
  if (press.key === 'Escape' && overlayOpen) return { kind: 'close-overlay' };
  return null;
}

/** Every action but closing the overlay takes the key away from the page. */
export function suppressesDefault(action: ShortcutAction): boolean {
  return action.kind !== 'close-overlay';
}
