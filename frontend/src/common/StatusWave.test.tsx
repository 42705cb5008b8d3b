import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { StatusWave } from './StatusWave';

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
    expect(icon.classList.contains('animate-pulse-slow')).toBe(pulses);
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
});
