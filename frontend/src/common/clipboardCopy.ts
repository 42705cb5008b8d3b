/**
 * Puts a text that is still on its way onto the clipboard. Where the page can, the write starts at once, still
 * inside the click that asked for it, since the web view refuses clipboard writes begun after an awaited command.
 * A text that does not come leaves the clipboard as it was.
 */
export function copyWhenReady(text: Promise<string>): Promise<void> {
  if (typeof ClipboardItem !== 'undefined' && typeof navigator.clipboard.write === 'function') {
    const blob = text.then(
      (value) => new Blob([value], { type: 'text/plain' }),
      // A failure given as a plain text would be written as if it were the text.
      (failure: unknown) => {
        throw new Error(String(failure));
      },
    );
    return navigator.clipboard.write([new ClipboardItem({ 'text/plain': blob })]);
  }
  return text.then((value) => navigator.clipboard.writeText(value));
}
