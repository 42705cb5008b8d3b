import { useVirtualizer } from '@tanstack/react-virtual';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { observeRectOrWindow, useOffsetHeight } from '../../common/virtualRows';
import type { TemplateRegister } from '../../types';
import {
  addressText,
  columnsHeight,
  detailLayout,
  drawnGroups,
  functionCodeText,
  headingHeight,
  rowHeight,
  type RegisterGroup,
} from './templateDetails';

interface RegisterListProps {
  groups: RegisterGroup[];
  expandedGroups: ReadonlySet<string>;
  onToggleGroup: (group: string) => void;
  /** What stands above the groups, scrolling away with them. */
  children: ReactNode;
}

const columns = ['Adres', 'FC', 'Label', 'Eenheid', 'Type', 'Bytes', 'Beschrijving'];
const columnWidths = '6rem 4.5rem minmax(0,1.5fr) 6rem 6rem 5rem minmax(0,2fr)';
const cellClass = 'truncate px-4';

function cells(register: TemplateRegister): [string, string, string][] {
  return [
    [addressText(register.address), 'font-mono', ''],
    [functionCodeText(register.function_code), 'font-mono', ''],
    [register.label, '', register.label],
    [register.unit, '', ''],
    [register.data_type, 'font-mono', ''],
    [register.byte_order, 'font-mono', ''],
    [register.description, 'text-neutral-400', register.description],
  ];
}

/**
 * The groups of the details view below `children`, in one scroller, each a box with its toggle and, when open, a
 * table of its registers. Only the rows in sight are drawn, so a template of thousands of registers opens at once;
 * the headings that the keyboard needs next are drawn as well (see `drawnGroups`).
 */
export function RegisterList({ groups, expandedGroups, onToggleGroup, children }: RegisterListProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const leadRef = useRef<HTMLDivElement>(null);
  const leadHeight = useOffsetHeight(leadRef);
  const [focusedGroup, setFocusedGroup] = useState<number | null>(null);
  const { lines, boxes } = useMemo(() => detailLayout(groups, expandedGroups), [groups, expandedGroups]);
  const virtualizer = useVirtualizer({
    count: lines.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (index) => lines[index].size,
    getItemKey: useCallback((index: number) => lines[index].key, [lines]),
    overscan: 12,
    scrollMargin: leadHeight,
    observeElementRect: observeRectOrWindow,
  });
  const inSight = virtualizer.getVirtualItems().map((item) => item.index);

  return (
    <div ref={scrollRef} className="h-full overflow-y-auto">
      <div ref={leadRef} className="space-y-4 pb-4">
        {children}
      </div>
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {drawnGroups(lines, inSight, focusedGroup, groups.length).map(([index, rows]) => {
          const group = groups[index];
          const box = boxes[index];
          return (
            <section
              key={group.name}
              className="absolute inset-x-0 overflow-hidden rounded-lg bg-[#1a1a1a] shadow-[inset_0_0_0_1px_#404040]"
              style={{ top: box.top, height: box.height }}
            >
              <button
                type="button"
                aria-expanded={box.open}
                onClick={() => onToggleGroup(group.name)}
                onFocus={() => setFocusedGroup(index)}
                className="flex w-full items-center gap-2 px-4 text-left text-sm font-medium text-neutral-200"
                style={{ height: headingHeight }}
              >
                {box.open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
                {`${group.name} (${group.registers.length})`}
              </button>
              {box.open && (
                <div role="table" aria-label={group.name} className="text-left text-xs">
                  <div role="rowgroup" className="text-neutral-500">
                    <div role="row" className="grid items-center" style={{ gridTemplateColumns: columnWidths, height: columnsHeight }}>
                      {columns.map((column) => (
                        <div key={column} role="columnheader" className={cellClass}>
                          {column}
                        </div>
                      ))}
                    </div>
                  </div>
                  <div role="rowgroup" className="relative text-neutral-300">
                    {rows.map((row) => (
                      <div
                        key={row}
                        role="row"
                        className="absolute inset-x-0 grid items-center border-t border-neutral-800"
                        style={{ gridTemplateColumns: columnWidths, height: rowHeight, top: row * rowHeight }}
                      >
                        {cells(group.registers[row]).map(([text, look, title], column) => (
                          <div key={column} role="cell" title={title || undefined} className={`${cellClass} ${look}`}>
                            {text}
                          </div>
                        ))}
                      </div>
                    ))}
                  </div>
                </div>
              )}
            </section>
          );
        })}
      </div>
    </div>
  );
}
