import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { StatusWave } from './StatusWave';
import { glowOpacity } from './pulse';

describe('StatusWave', () => {
  it.each([
    ['online', 'M1 14 L6 14 L9 5 L12 14 L16 5 L19 14 L27 14', '#22C55E', null, true],
    ['offline', 'M1 9 L27 9', '#EF4444', '3 3', false],
    ['alert', 'M1 14 L6 14 L9 1 L12 16 L15 6 L17 12 L19 14 L27 14', '#FB923C', null, false],
    ['warning', 'M1 14 L7 14 L9 5 L11 14 L13 6 L15 14 L17 5 L19 14 L27 14', '#EAB308', null, false],
    ['info', 'M1 14 L8 14 L10 10 L12 14 L16 10 L18 14 L27 14', '#3B82F6', null, false],
  ])('draws %s', (status, path, color, dashes, pulses) => {
    render(<StatusWave status={status} />);
    const icon = screen.getByRole('img', { name: status });
    expect(icon).toHaveAttribute('width', '28');
    expect(icon).toHaveAttribute('height', '18');
    expect(icon.style.opacity !== '').toBe(pulses);
    const line = icon.querySelector('path')!;
    expect(line).toHaveAttribute('d', path);
    expect(line).toHaveAttribute('stroke', color);
    expect(line).toHaveAttribute('stroke-width', '2');
    expect(line.getAttribute('stroke-dasharray')).toBe(dashes);
  });

  it.each(['connected', 'toString', ''])('draws an empty icon of the same size for %j', (status) => {
    const { container } = render(<StatusWave status={status} />);
    const icon = container.querySelector('svg')!;
    expect(icon).toHaveAttribute('width', '28');
    expect(icon).toHaveAttribute('height', '18');
    expect(icon).toBeEmptyDOMElement();
  });

  describe('the online glow', () => {
    afterEach(() => vi.useRealTimers());

    // CSS's ease-in-out between opacity 1 at 0 and 2 s and 0.5 at 1 s.
    it.each([
      [0, 1],
      [250, 0.9354],
      [500, 0.75],
      [1000, 0.5],
      [1750, 0.9354],
      [2000, 1],
      [4500, 0.75],
    ])('is at opacity %d ms into its period: %d', (ms, opacity) => {
      expect(glowOpacity(ms)).toBeCloseTo(opacity, 3);
    });

    it('follows the clock on the screen and lets its timer go with the last online icon', () => {
      vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'performance'] });
      const start = performance.now();
      const first = render(<StatusWave status="online" />);
      const second = render(<StatusWave status="online" />);
      const [one, two] = screen.getAllByRole('img', { name: 'online' });
      vi.advanceTimersByTime(1000 - ((performance.now() - start) % 2000));
      expect(Number(one.style.opacity)).toBeCloseTo(0.5, 1);
      expect(two.style.opacity).toBe(one.style.opacity);
      vi.advanceTimersByTime(1000);
      expect(Number(one.style.opacity)).toBeCloseTo(1, 1);
      first.unmount();
      expect(vi.getTimerCount()).toBe(1);
      second.rerender(<StatusWave status="offline" />);
      expect(screen.getByRole('img', { name: 'offline' }).style.opacity).toBe('');
      expect(vi.getTimerCount()).toBe(0);
    });
  });
});
