import { observeElementRect } from '@tanstack/react-virtual';

type ObserveRect = typeof observeElementRect;

/**
 * The scroller's size for a virtualizer; until the scroller has a height of its own (it has not been laid
 * out yet) a window's height is assumed, so that the first rows are drawn rather than none.
 */
export const observeRectOrWindow: ObserveRect = (instance, onRect) =>
  observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : { width: rect.width, height: window.innerHeight }));
