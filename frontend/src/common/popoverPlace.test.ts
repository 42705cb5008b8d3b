import { describe, expect, it } from 'vitest';
import { inSight, popoverPlace } from './popoverPlace';

const window1280 = { width: 1280, height: 800 };
const window1024 = { width: 1024, height: 600 };
const popover = { width: 320, height: 150 };
const tip = (left: number, top: number) => ({ left, top, width: 18, height: 14 });

describe('popoverPlace', () => {
  it.each([
    ['at its own place where it fits', tip(100, 200), window1280, { left: 124, top: 200 }],
    ['flipped to the left near the right edge', tip(1100, 200), window1280, { left: 772, top: 200 }],
    ['flipped to the left at 1024 wide', tip(900, 200), window1024, { left: 572, top: 200 }],
    ['raised to end above the bottom edge', tip(100, 560), window1024, { left: 124, top: 442 }],
    ['flipped and raised in the bottom right corner', tip(1000, 590), window1024, { left: 672, top: 442 }],
    ['lowered below the top edge', tip(100, -30), window1280, { left: 124, top: 8 }],
  ])('%s', (_case, at, window, place) => {
    expect(popoverPlace(at, popover, window)).toEqual(place);
  });

  it('shifts a popover that fits on neither side just inside the right edge', () => {
    expect(popoverPlace(tip(200, 100), { width: 320, height: 150 }, { width: 500, height: 400 })).toEqual({
      left: 172,
      top: 100,
    });
  });
});

describe('inSight', () => {
  const view = { left: 240, top: 48, width: 1040, height: 500 };
  const window = { left: 0, top: 0, ...window1280 };
  it.each([
    ['inside the view', tip(300, 200), true],
    ['partly under the view top', tip(300, 40), true],
    ['scrolled above the view', tip(300, 20), false],
    ['scrolled under the console below the view', tip(300, 560), false],
    ['at the bottom of the view', tip(300, 534), true],
    ['beside the view', tip(100, 200), false],
  ])('%s', (_case, at, shown) => {
    expect(inSight(at, [window, view])).toBe(shown);
  });

  it('needs the tip to show through every clip at once, not through each one alone', () => {
    const wide = { left: 0, top: 100, width: 400, height: 14 };
    expect(inSight(wide, [{ left: 0, top: 0, width: 100, height: 800 }, { left: 300, top: 0, width: 100, height: 800 }])).toBe(false);
  });
});
