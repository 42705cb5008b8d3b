import { observeElementRect } from '@tanstack/react-virtual';
import { useLayoutEffect, useState, type RefObject } from 'react';

type ObserveRect = typeof observeElementRect;

/**
 * The scroller's size for a virtualizer; until the scroller has a height of its own (it has not been laid
 * out yet) a window's height is assumed, so that the first rows are drawn rather than none.
 */
export const observeRectOrWindow: ObserveRect = (instance, onRect) =>
  observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : { width: rect.width, height: window.innerHeight }));

/**
 * The height of an element, followed as it changes; 0 where nothing is laid out. Of what stands above a list in
 * the list's own scroller, it is the scroll margin of the list's virtualizer.
 */
export function useOffsetHeight(ref: RefObject<HTMLElement>): number {
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setHeight(element.offsetHeight);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setHeight(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}
