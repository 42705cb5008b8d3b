import { useEffect, useRef, useState } from 'react';

/** The value as it was at most `intervalMs` ago: a change shows at once, further changes within the interval at its end. */
export function useThrottledValue<T>(value: T, intervalMs: number): T {
  const [shown, setShown] = useState(value);
  const shownAt = useRef(0);

  useEffect(() => {
    const wait = shownAt.current + intervalMs - Date.now();
    if (wait <= 0) {
      shownAt.current = Date.now();
      setShown(value);
      return;
    }
    const timer = setTimeout(() => {
      shownAt.current = Date.now();
      setShown(value);
    }, wait);
    return () => clearTimeout(timer);
  }, [value, intervalMs]);

  return shown;
}
