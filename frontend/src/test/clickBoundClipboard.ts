// A clipboard with the web view's rule, which jsdom lacks: a write must begin while a click is being handled; one
// begun later (after an awaited command) is refused. A written item's text may still be on its way: it lands when it
// arrives, and an item whose text fails leaves the clipboard as it was. Install it after userEvent.setup(), which
// puts a clipboard of its own in place.
import { onTestFinished, vi } from 'vitest';

type ItemData = Record<string, string | Blob | PromiseLike<string | Blob>>;

class PendingClipboardItem {
  constructor(private readonly data: ItemData) {}

  get types(): string[] {
    return Object.keys(this.data);
  }

  async getType(type: string): Promise<Blob> {
    const value = await this.data[type];
    return value instanceof Blob ? value : new Blob([value ?? ''], { type });
  }
}

export interface ClickBoundClipboard {
  /** What the clipboard holds now. */
  text: () => string;
  /** Writes refused because they began outside a click. */
  refused: () => number;
}

export function installClickBoundClipboard(initial = ''): ClickBoundClipboard {
  let held = initial;
  let refusedWrites = 0;
  let click: Event | null = null;
  // A click's event phase goes back to none once its dispatch is over.
  const noteClick = (event: Event) => {
    click = event;
  };
  window.addEventListener('click', noteClick, { capture: true });
  const inClick = () => click !== null && click.eventPhase !== Event.NONE;
  const refuse = () => {
    refusedWrites += 1;
    return Promise.reject(new DOMException('Write not allowed outside a user gesture', 'NotAllowedError'));
  };

  const clipboard = {
    writeText(text: string): Promise<void> {
      if (!inClick()) return refuse();
      held = text;
      return Promise.resolve();
    },
    write(items: PendingClipboardItem[]): Promise<void> {
      if (!inClick()) return refuse();
      const texts = items.map((item) => item.getType('text/plain').then((blob) => blob.text()));
      return Promise.all(texts).then((parts) => {
        held = parts.join('');
      });
    },
    readText: () => Promise.resolve(held),
  };
  const before = Object.getOwnPropertyDescriptor(window.navigator, 'clipboard');
  vi.stubGlobal('ClipboardItem', PendingClipboardItem);
  Object.defineProperty(window.navigator, 'clipboard', { value: clipboard, configurable: true });
  onTestFinished(() => {
    window.removeEventListener('click', noteClick, { capture: true });
    if (before) Object.defineProperty(window.navigator, 'clipboard', before);
    else delete (window.navigator as { clipboard?: unknown }).clipboard;
  });
  return { text: () => held, refused: () => refusedWrites };
}
