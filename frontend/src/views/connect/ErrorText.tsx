import { useEffect, useRef } from 'react';

/**
 * An error text in small red type, brought into sight when it appears or changes: below a long form (a serial
 * link's fields, a few profiles) it would otherwise land under the console.
 */
export function ErrorText({ text }: { text: string }) {
  const ref = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    ref.current?.scrollIntoView({ block: 'nearest' });
  }, [text]);
  return (
    <p ref={ref} className="text-sm text-red-400">
      {text}
    </p>
  );
}
