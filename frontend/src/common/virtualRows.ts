import { defaultRangeExtractor, observeElementRect, type Range, type VirtualItem } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useState, type RefObject } from 'react';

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

/** The rows of the range with its overscan, and besides them the rows that stay drawn wherever the list is, in order. */
export function rangeKeeping(range: Range, kept: readonly (number | null)[]): number[] {
  const rows = new Set(defaultRangeExtractor(range));
  for (const index of kept) if (index !== null && index >= 0 && index < range.count) rows.add(index);
  return [...rows].sort((a, b) => a - b);
}

/** The drawn items of a list, each with the height of the rows left out before it, and the height left out after the last. */
export function itemsWithGaps(
  items: readonly VirtualItem[],
  listStart: number,
  listSize: number,
): { drawn: { item: VirtualItem; gapBefore: number }[]; gapAfter: number } {
  let end = listStart;
  const drawn = items.map((item) => {
    const gapBefore = item.start - end;
    end = item.end;
    return { item, gapBefore };
  });
  return { drawn, gapAfter: listStart + listSize - end };
}

/**
 * Where a list starts within the content of its scroller (a virtualizer's scroll margin), when something of
 * its own height stands above it there. The scroller holds its content in one child, from whose top this is
 * measured, so that the answer does not depend on how far the scroller is scrolled. Measured after every
 * render and when the window changes size.
 */
export function useOffsetWithin(scroller: HTMLElement | null, listRef: RefObject<HTMLElement>): number {
  const [offset, setOffset] = useState(0);
  const measure = useCallback(() => {
    const content = scroller?.firstElementChild;
    const list = listRef.current;
    if (!content || !list) return;
    setOffset(list.getBoundingClientRect().top - content.getBoundingClientRect().top);
  }, [scroller, listRef]);
  useLayoutEffect(measure);
  useEffect(() => {
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [measure]);
  return offset;
}
