import { describe, expect, it } from 'vitest';
import { shortcutAction, suppressesDefault, type KeyPress } from './shortcutKeys';

function press(key: string, modifiers: Partial<Omit<KeyPress, 'key'>> = {}): KeyPress {
  return { key, ctrlKey: false, metaKey: false, shiftKey: false, ...modifiers };
}

const ctrl = { ctrlKey: true };
const meta = { metaKey: true };
const ctrlShift = { ctrlKey: true, shiftKey: true };

describe('shortcutAction', () => {
  it.each([
    ['Ctrl+Shift+D', press('D', ctrlShift), { kind: 'toggle-demo' }],
    ['Ctrl+Shift+d', press('d', ctrlShift), { kind: 'toggle-demo' }],
    ['Meta+Shift+D', press('D', { metaKey: true, shiftKey: true }), { kind: 'toggle-demo' }],
    ['Ctrl+1', press('1', ctrl), { kind: 'select-tab', tab: 'connect' }],
    ['Meta+4', press('4', meta), { kind: 'select-tab', tab: 'scanner' }],
    ['Ctrl+7', press('7', ctrl), { kind: 'select-tab', tab: 'templates' }],
    ['Ctrl+L', press('l', ctrl), { kind: 'toggle-console' }],
    ['Ctrl+Shift+L', press('L', ctrlShift), { kind: 'toggle-console' }],
    ['Ctrl+N', press('n', ctrl), { kind: 'select-tab', tab: 'connect' }],
    ['Ctrl+Shift+N', press('N', ctrlShift), { kind: 'select-tab', tab: 'connect' }],
    ['Ctrl+K', press('K', ctrl), { kind: 'search-templates' }],
    ['Ctrl+/', press('/', ctrl), { kind: 'toggle-overlay' }],
    ['Ctrl+?', press('?', ctrlShift), { kind: 'toggle-overlay' }],
  ])('%s', (_name, keyPress, action) => {
    expect(shortcutAction(keyPress, false)).toEqual(action);
    expect(suppressesDefault(shortcutAction(keyPress, false)!)).toBe(true);
  });

  it.each([
    ['Ctrl+8', press('8', ctrl)],
    ['Ctrl+0', press('0', ctrl)],
    ['Ctrl+D', press('d', ctrl)],
    ['Shift+D', press('D', { shiftKey: true })],
    ['a digit without Ctrl', press('3')],
    ['a letter without Ctrl', press('k')],
    ['Escape with the overlay closed', press('Escape')],
  ])('leaves %s to the page', (_name, keyPress) => {
    expect(shortcutAction(keyPress, false)).toBeNull();
  });

  it.each([press('Escape'), press('Escape', ctrlShift)])('closes the open overlay on Escape, default kept', (keyPress) => {
    const action = shortcutAction(keyPress, true);
    expect(action).toEqual({ kind: 'close-overlay' });
    expect(suppressesDefault(action!)).toBe(false);
  });
});
