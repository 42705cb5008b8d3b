import { act, render, screen } from '@testing-library/react';
import { RefreshCw } from 'lucide-react';
import { describe, expect, it, vi } from 'vitest';
import { StatusWave } from './StatusWave';
import { motionFrameMs, turnDegrees } from './pulse';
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
      act(() => vi.advanceTimersByTime(motionFrameMs));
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

  it('shares its timer with the online glow', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'performance'] });
    const view = render(
      <div>
        <Spinner size={14} />
        <Spinner size={14} />
        <StatusWave status="online" />
      </div>,
    );
    expect(vi.getTimerCount()).toBe(1);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
