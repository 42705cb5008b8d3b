import { startTransition, useEffect, useRef, useState } from 'react';

/**
 * The value as it was at most `intervalMs` ago: a change shows at once, further changes within the interval at
 * its end. What follows the value draws as a transition, in slices that let input and events in between.
 */
export function useThrottledValue<T>(value: T, intervalMs: number): T {
  const [shown, setShown] = useState(value);
  const shownAt = useRef(0);

  useEffect(() => {
    const show = () => {
      shownAt.current = Date.now();
      startTransition(() => setShown(value));
    };
    const wait = shownAt.current + intervalMs - Date.now();
    if (wait <= 0) {
      show();
      return;
    }
    const timer = setTimeout(show, wait);
    return () => clearTimeout(timer);
  }, [value, intervalMs]);

  return shown;
}
