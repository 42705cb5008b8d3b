import { useEffect, useRef } from 'react';
import { startMotion, stopMotion, type Motion } from './pulse';

/** A ref for an element that moves with `motion` on the page's one motion timer while `active`. */
export function useMotion<T extends SVGElement | HTMLElement>(motion: Motion, active = true) {
  const ref = useRef<T>(null);
  useEffect(() => {
    const element = ref.current;
    if (!active || element === null) return;
    startMotion(element, motion);
    return () => stopMotion(element);
  }, [motion, active]);
  return ref;
}
