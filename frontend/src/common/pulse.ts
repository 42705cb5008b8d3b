// The page's endless motions: the glow of the online icon and the REC dot (opacity 1 at the start and end of
// every 2 s, 0.5 at the half, eased as CSS's ease-in-out between those keyframes) and the turn of a spinner
// (once a second, at an even pace). One timer drives every such element instead of CSS animations, which the
// web view ticks and repaints at the display's rate for as long as they run: one small icon kept a fifth of a
// core busy at rest, a card's five spinners well over a third. Each frame costs the web view a whole drawing
// pass however little changes, so the frames are few and every motion shares them: a glow, slow as it is,
// reads as one in 4 steps of its 2 s; a turn needs 8 steps of its second.
const GLOW_PERIOD_MS = 2000;
const TURN_PERIOD_MS = 1000;
export const glowFrameMs = 500;
export const turnFrameMs = 125;

export type Motion = 'glow' | 'turn';

type MovingElement = SVGElement | HTMLElement;

const moving = new Map<MovingElement, Motion>();
const frameTasks = new Set<() => void>();
let timer: ReturnType<typeof setInterval> | undefined;
let timerFrameMs: number | undefined;

// cubic-bezier(0.42, 0, 0.58, 1) at the time fraction `x`.
function easeInOut(x: number): number {
  const curve = (t: number, a: number, b: number) => 3 * a * t * (1 - t) ** 2 + 3 * b * t * t * (1 - t) + t ** 3;
  let low = 0;
  let high = 1;
  for (let step = 0; step < 30; step++) {
    const mid = (low + high) / 2;
    if (curve(mid, 0.42, 0.58) < x) low = mid;
    else high = mid;
  }
  return curve((low + high) / 2, 0, 1);
}

function phaseOf(ms: number, period: number): number {
  return (((ms % period) + period) % period) / period;
}

export function glowOpacity(ms: number): number {
  const phase = phaseOf(ms, GLOW_PERIOD_MS) * 2;
  return phase < 1 ? 1 - 0.5 * easeInOut(phase) : 0.5 + 0.5 * easeInOut(phase - 1);
}

/** The spinner's angle in whole degrees. */
export function turnDegrees(ms: number): number {
  return Math.floor(phaseOf(ms, TURN_PERIOD_MS) * 360);
}

function paintOne(element: MovingElement, motion: Motion, now: number) {
  if (motion === 'glow') element.style.opacity = glowOpacity(now).toFixed(3);
  else element.style.transform = `rotate(${turnDegrees(now)}deg)`;
}

function paint() {
  for (const task of [...frameTasks]) task();
  const now = performance.now();
  for (const [element, motion] of moving) paintOne(element, motion, now);
}

/** The timer's step: that of the quickest motion there is; none once nothing moves or waits for a frame. */
function wantedFrameMs(): number | undefined {
  if (moving.size === 0 && frameTasks.size === 0) return undefined;
  for (const motion of moving.values()) if (motion === 'turn') return turnFrameMs;
  return glowFrameMs;
}

function retime() {
  const wanted = wantedFrameMs();
  if (wanted === timerFrameMs) return;
  if (timer !== undefined) clearInterval(timer);
  timer = wanted === undefined ? undefined : setInterval(paint, wanted);
  timerFrameMs = wanted;
}

/**
 * Runs `task` on every motion frame until the returned function is called: what changes now and then (a
 * clock, new values) then draws in a frame that the motions pay for anyway, not in one of its own.
 */
export function onMotionFrame(task: () => void): () => void {
  frameTasks.add(task);
  retime();
  return () => {
    frameTasks.delete(task);
    retime();
  };
}

export function startMotion(element: MovingElement, motion: Motion) {
  moving.set(element, motion);
  paintOne(element, motion, performance.now());
  retime();
}

export function stopMotion(element: MovingElement) {
  const motion = moving.get(element);
  if (motion === undefined) return;
  moving.delete(element);
  if (motion === 'glow') element.style.opacity = '';
  else element.style.transform = '';
  retime();
}
