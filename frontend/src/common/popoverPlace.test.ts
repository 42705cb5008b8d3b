import { describe, expect, it } from 'vitest';
import { popoverPlace } from './popoverPlace';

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
