import { act, render, screen } from '@testing-library/react';
import { RefreshCw } from 'lucide-react';
import { describe, expect, it, vi } from 'vitest';
import { StatusWave } from './StatusWave';
import { turnDegrees, turnFrameMs } from './pulse';
import { Spinner } from './Spinner';

describe('Spinner', () => {
  it.each([
    [0, 0],
    [250, 90],
    [500, 180],
    [999, 359],
    [1000, 0],
    [2750, 270],
  ])('stands at %d ms into its turn at %d degrees', (ms, degrees) => {
    expect(turnDegrees(ms)).toBe(degrees);
  });

  it('turns while asked on the one motion timer, and lets it go when it stops or is removed', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'performance'] });
    const view = render(<Spinner icon={RefreshCw} size={14} role="img" aria-label="laden" />);
    const icon = screen.getByRole('img', { name: 'laden' });
    expect(icon).toHaveClass('lucide-refresh-cw');
    expect(icon.getAttribute('class')).not.toMatch(/animate-/);
    expect(icon.style.transform).toBe(`rotate(${turnDegrees(performance.now())}deg)`);
    expect(vi.getTimerCount()).toBe(1);
    for (let frame = 0; frame < 3; frame++) {
      act(() => vi.advanceTimersByTime(turnFrameMs));
      expect(icon.style.transform).toBe(`rotate(${turnDegrees(performance.now())}deg)`);
    }

    view.rerender(<Spinner icon={RefreshCw} size={14} role="img" aria-label="laden" turning={false} />);
    expect(icon.style.transform).toBe('');
    expect(vi.getTimerCount()).toBe(0);
    view.rerender(<Spinner icon={RefreshCw} size={14} role="img" aria-label="laden" />);
    expect(vi.getTimerCount()).toBe(1);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('shares its timer with the online glow, which steps at half its rate while nothing turns', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'performance'] });
    const glow = render(<StatusWave status="online" />);
    const icon = screen.getByRole('img', { name: 'online' });
    const stepsOverASecond = () => {
      let steps = 0;
      for (let ms = 0; ms < 1000; ms += 5) {
        const opacity = icon.style.opacity;
        vi.advanceTimersByTime(5);
        if (icon.style.opacity !== opacity) steps++;
      }
      return steps;
    };
    expect(stepsOverASecond()).toBe(2);

    const spinners = render(
      <div>
        <Spinner size={14} />
        <Spinner size={14} />
      </div>,
    );
    expect(vi.getTimerCount()).toBe(1);
    expect(stepsOverASecond()).toBe(8);
    spinners.unmount();
    expect(stepsOverASecond()).toBe(2);
    glow.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
