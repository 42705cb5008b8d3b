import { CircleHelp } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { getHelpTopic } from './helpTopics';
import { inSight, popoverPlace, type Box } from './popoverPlace';

interface HelpTipProps {
  topic?: string;
  text?: string;
}

/** The window and every pane around the element that clips what scrolls in it. */
function clipsAround(element: Element): Box[] {
  const clips: Box[] = [{ left: 0, top: 0, width: window.innerWidth, height: window.innerHeight }];
  for (let pane = element.parentElement; pane !== null; pane = pane.parentElement) {
    const style = getComputedStyle(pane);
    if ([style.overflow, style.overflowX, style.overflowY].some((value) => value !== '' && value !== 'visible')) {
      clips.push(pane.getBoundingClientRect());
    }
  }
  return clips;
}

export function HelpTip({ topic, text }: HelpTipProps) {
  const [open, setOpen] = useState(false);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const containerRef = useRef<HTMLSpanElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const found = topic === undefined ? undefined : getHelpTopic(topic);
  const body = found ? found.content : text;

  useEffect(() => {
    if (!open) return;
    const closeOnOutsidePress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!containerRef.current?.contains(target) && !popoverRef.current?.contains(target)) setOpen(false);
    };
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', closeOnOutsidePress);
    document.addEventListener('keydown', closeOnEscape);
    return () => {
      document.removeEventListener('mousedown', closeOnOutsidePress);
      document.removeEventListener('keydown', closeOnEscape);
    };
  }, [open]);

  // Drawn over the whole page, out of reach of the clipping of the scrolling panes it sits in, and kept inside
  // the window while the page scrolls or the window changes size; closed once its tip has scrolled out of those
  // panes' sight, so that it never stands alone over the console or another part of the page.
  useLayoutEffect(() => {
    if (!open) {
      setPlace(null);
      return;
    }
    const follow = () => {
      const container = containerRef.current;
      const popover = popoverRef.current;
      if (!container || !popover) return;
      const tip = container.getBoundingClientRect();
      if (!inSight(tip, clipsAround(container))) {
        setOpen(false);
        return;
      }
      setPlace(
        popoverPlace(
          tip,
          { width: popover.offsetWidth, height: popover.offsetHeight },
          { width: window.innerWidth, height: window.innerHeight },
        ),
      );
    };
    follow();
    window.addEventListener('resize', follow);
    document.addEventListener('scroll', follow, true);
    return () => {
      window.removeEventListener('resize', follow);
      document.removeEventListener('scroll', follow, true);
    };
  }, [open]);

  if (!body) return null;

  return (
    <span ref={containerRef} className="relative ml-1 inline-flex align-middle">
      <button
        type="button"
        aria-label={found ? found.title : 'Help'}
        aria-expanded={open}
        onClick={() => setOpen((wasOpen) => !wasOpen)}
        className="text-neutral-500 transition-colors duration-150 hover:text-blue-400"
      >
        <CircleHelp size={14} />
      </button>
      {open &&
        createPortal(
          <div
            ref={popoverRef}
            role="dialog"
            aria-label={found ? found.title : 'Help'}
            style={place ?? { left: 0, top: 0, visibility: 'hidden' }}
            className="fixed z-50 w-max min-w-[220px] max-w-[320px] rounded border border-neutral-600 bg-[#171717] p-3 font-sans shadow-lg"
          >
            {found && <div className="mb-1 text-xs font-medium text-white">{found.title}</div>}
            <p className="text-[11px] leading-relaxed text-neutral-300">{body}</p>
            {found?.example && (
              <div className="mt-2 rounded bg-neutral-800 px-2 py-1 font-mono text-[10px] text-blue-400">
                {found.example}
              </div>
            )}
          </div>,
          document.body,
        )}
    </span>
  );
}
