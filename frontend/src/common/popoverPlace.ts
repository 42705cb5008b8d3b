// Where a help popover goes: beside its button, as far as the window allows.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

/** The popover's own place: 1.5 rem right of the tip's left edge, level with its top. */
const besideOffset = 24;
/** Space kept free between a popover and the window's edge. */
export const windowMargin = 8;

function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, Math.max(low, high)));
}

/**
 * The popover's top-left corner in the window: at its own place when it fits there; flipped to the tip's left
 * side when it would run past the right edge and fits there; otherwise shifted just as far as it takes to stay
 * inside. It moves up as far as the bottom edge needs, never above the top.
 */
export function popoverPlace(tip: Box, popover: Size, window: Size): { left: number; top: number } {
  const rightmost = window.width - windowMargin - popover.width;
  let left = tip.left + besideOffset;
  if (left > rightmost) {
    const flipped = tip.left - windowMargin - popover.width;
    left = flipped >= windowMargin ? flipped : rightmost;
  }
  return {
    left: clamp(left, windowMargin, rightmost),
    top: clamp(tip.top, windowMargin, window.height - windowMargin - popover.height),
  };
}

/**
 * Whether the tip shows through all the boxes that clip it (its scrolling panes and the window), or at least
 * touches their common edge.
 */
export function inSight(tip: Box, clips: readonly Box[]): boolean {
  let left = tip.left;
  let top = tip.top;
  let right = tip.left + tip.width;
  let bottom = tip.top + tip.height;
  for (const clip of clips) {
    left = Math.max(left, clip.left);
    top = Math.max(top, clip.top);
    right = Math.min(right, clip.left + clip.width);
    bottom = Math.min(bottom, clip.top + clip.height);
  }
  return left <= right && top <= bottom;
}
