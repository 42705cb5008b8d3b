// The online icon's glow: opacity 1 at the start and end of every 2 s, 0.5 at the half, eased as CSS's
// ease-in-out between those keyframes. One timer at 15 frames a second drives every such icon instead of a CSS
// animation, which the web view ticks and repaints at the display's rate: that kept a fifth of a core busy at
// rest for one small icon while a link was online.
const PERIOD_MS = 2000;
const FRAME_MS = 66;

const pulsing = new Set<SVGElement | HTMLElement>();
let timer: ReturnType<typeof setInterval> | undefined;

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

export function glowOpacity(ms: number): number {
  const phase = (((ms % PERIOD_MS) + PERIOD_MS) % PERIOD_MS) / (PERIOD_MS / 2);
  return phase < 1 ? 1 - 0.5 * easeInOut(phase) : 0.5 + 0.5 * easeInOut(phase - 1);
}

function paint() {
  const opacity = glowOpacity(performance.now()).toFixed(3);
  for (const element of pulsing) element.style.opacity = opacity;
}

export function startPulse(element: SVGElement | HTMLElement) {
  pulsing.add(element);
  paint();
  timer ??= setInterval(paint, FRAME_MS);
}

export function stopPulse(element: SVGElement | HTMLElement) {
  pulsing.delete(element);
  element.style.opacity = '';
  if (pulsing.size === 0 && timer !== undefined) {
    clearInterval(timer);
    timer = undefined;
  }
}
