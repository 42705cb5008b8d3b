import { CircleHelp } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { getHelpTopic } from './helpTopics';

interface HelpTipProps {
  topic?: string;
  text?: string;
}

export function HelpTip({ topic, text }: HelpTipProps) {
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLSpanElement>(null);
  const found = topic === undefined ? undefined : getHelpTopic(topic);
  const body = found ? found.content : text;

  useEffect(() => {
    if (!open) return;
    const closeOnOutsidePress = (event: MouseEvent) => {
      if (!containerRef.current?.contains(event.target as Node)) setOpen(false);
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
      {open && (
        <div
          role="dialog"
          aria-label={found ? found.title : 'Help'}
          className="absolute left-6 top-0 z-50 w-max min-w-[220px] max-w-[320px] rounded border border-neutral-600 bg-[#171717] p-3 shadow-lg"
        >
          {found && <div className="mb-1 text-xs font-medium text-white">{found.title}</div>}
          <p className="text-[11px] leading-relaxed text-neutral-300">{body}</p>
          {found?.example && (
            <div className="mt-2 rounded bg-neutral-800 px-2 py-1 font-mono text-[10px] text-blue-400">
              {found.example}
            </div>
          )}
        </div>
      )}
    </span>
  );
}
