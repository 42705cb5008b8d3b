import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFakeTimers } from '../test/fakeTimers';
import { showToast, ToastStack } from './ToastStack';

beforeEach(() => {
  useFakeTimers();
});


const toastTexts = () => screen.queryAllByRole('status').map((toast) => toast.textContent);
const elapse = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe('ToastStack', () => {
  it('renders nothing without toasts, and drops toasts shown while no stack is mounted', () => {
    showToast('info', 'too early');
    const { container, unmount } = render(<ToastStack />);
    expect(container).toBeEmptyDOMElement();
    unmount();
    showToast('info', 'too late');
    render(<ToastStack />);
    expect(toastTexts()).toEqual([]);
  });

  it('stacks the newest lowest, in the colour of its type, and removes each 3.5 s after it came', () => {
    render(<ToastStack />);
    act(() => showToast('success', 'Opgeslagen'));
    elapse(1000);
    act(() => showToast('error', 'Mislukt'));
    act(() => showToast('info', 'Demo mode ingeschakeld'));
    expect(toastTexts()).toEqual(['Opgeslagen', 'Mislukt', 'Demo mode ingeschakeld']);
    expect(screen.getAllByRole('status').map((toast) => toast.style.borderLeftColor)).toEqual([
      'rgb(34, 197, 94)',
      'rgb(239, 68, 68)',
      'rgb(59, 130, 246)',
    ]);

    elapse(2499);
    expect(toastTexts()).toHaveLength(3);
    elapse(1);
    expect(toastTexts()).toEqual(['Mislukt', 'Demo mode ingeschakeld']);
    elapse(1000);
    expect(toastTexts()).toEqual([]);
  });

  it('closes a toast by its button, and its timer later changes nothing', async () => {
    const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
    render(<ToastStack />);
    act(() => showToast('info', 'first'));
    act(() => showToast('info', 'second'));
    await user.click(within(screen.getAllByRole('status')[0]).getByRole('button'));
    expect(toastTexts()).toEqual(['second']);
    elapse(3500);
    expect(toastTexts()).toEqual([]);
  });
});
