import { vi } from 'vitest';

/**
 * Fake timers that Testing Library's waits and user-event's delays also move: Testing Library moves a fake
 * clock only when it sees Jest's, so under Vitest it is handed Vitest's. Call in beforeEach; the setup file
 * restores real timers and globals after each test.
 */
export function useFakeTimers(): void {
  vi.useFakeTimers();
  vi.stubGlobal('jest', { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) });
}
