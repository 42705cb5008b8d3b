import { useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { onMotionFrame } from '../../common/pulse';

/**
 * The value as it was at most `intervalMs` ago. A change shows in the same drawing as its cause when the
 * interval has passed, so that it takes no frame of its own; further changes within the interval show on the
 * first motion frame after it.
 */
export function useThrottledValue<T>(value: T, intervalMs: number): T {
  const [shown, setShown] = useState(() => ({ value, at: Date.now() }));
  let current = shown;
  if (shown.value !== value && Date.now() >= shown.at + intervalMs) {
    current = { value, at: Date.now() };
    setShown(current);
  }

  useEffect(() => {
    if (current.value === value) return;
    const stop = onMotionFrame(() => {
      if (Date.now() < current.at + intervalMs) return;
      stop();
      flushSync(() => setShown({ value, at: Date.now() }));
    });
    return stop;
  }, [value, current, intervalMs]);

  return current.value;
}
