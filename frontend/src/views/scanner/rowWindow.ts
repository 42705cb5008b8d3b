// The rows of a table that are in sight, for rows of one height in a scroll area of fixed height: worked
// out from the scroll offset alone, so a list that grows by thousands of rows a frame costs nothing more.
import { useCallback, useState, type UIEvent } from 'react';

export interface RowWindow {
  /** The first row drawn. */
  first: number;
  /** One past the last row drawn. */
  end: number;
}

/** The rows in sight below a header of `headerHeight`, with `overscan` more on either side. */
export function rowWindow(
  scrollTop: number,
  rowCount: number,
  rowHeight: number,
  viewportHeight: number,
  headerHeight: number,
  overscan: number,
): RowWindow {
  const top = Math.max(0, scrollTop);
  const firstInSight = Math.floor(top / rowHeight);
  const endInSight = Math.ceil((top + viewportHeight - headerHeight) / rowHeight);
  return { first: Math.max(0, firstInSight - overscan), end: Math.min(rowCount, endInSight + overscan) };
}

/** The scroll offset of a scroll area as state, and the handler of its scroll events. */
export function useScrollTop(): [number, (event: UIEvent<HTMLElement>) => void] {
  const [scrollTop, setScrollTop] = useState(0);
  const onScroll = useCallback((event: UIEvent<HTMLElement>) => setScrollTop(event.currentTarget.scrollTop), []);
  return [scrollTop, onScroll];
}
