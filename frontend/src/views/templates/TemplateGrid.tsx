import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { observeRectOrWindow } from '../../common/virtualRows';
import type { TemplateSummary } from '../../types';

// One column, two from the medium and three from the extra-large width on, as the page's breakpoints go.
function columnsFor(width: number): number {
  if (width >= 1280) return 3;
  return width >= 768 ? 2 : 1;
}

function useColumns(): number {
  const [columns, setColumns] = useState(() => columnsFor(window.innerWidth));
  useEffect(() => {
    const follow = () => setColumns(columnsFor(window.innerWidth));
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return columns;
}

const rowGap = 16;
// Every card has this height (see the card), so rows need no measuring while they are drawn.
const cardHeight = 212;

interface TemplateGridProps {
  list: TemplateSummary[];
  /** Kept laid out but unseen (and so out of reach of the keyboard), and out of reach of screen readers. */
  hidden: boolean;
  card: (template: TemplateSummary) => ReactNode;
}

/** The cards in rows of the grid; only the rows in sight are drawn. Every new list starts at its top. */
export function TemplateGrid({ list, hidden, card }: TemplateGridProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const columns = useColumns();
  const virtualizer = useVirtualizer({
    count: Math.ceil(list.length / columns),
    getScrollElement: () => scrollRef.current,
    estimateSize: () => cardHeight,
    gap: rowGap,
    overscan: 2,
    observeElementRect: observeRectOrWindow,
  });
  useLayoutEffect(() => {
    virtualizer.scrollToOffset(0);
  }, [list, virtualizer]);

  return (
    <div
      ref={scrollRef}
      aria-hidden={hidden || undefined}
      className={`min-h-0 flex-1 overflow-y-auto ${hidden ? 'invisible' : ''}`}
    >
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div
            key={row.key}
            className="absolute left-0 top-0 grid w-full gap-4"
            style={{
              height: cardHeight,
              transform: `translateY(${row.start}px)`,
              gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
            }}
          >
            {list.slice(row.index * columns, (row.index + 1) * columns).map(card)}
          </div>
        ))}
      </div>
    </div>
  );
}
