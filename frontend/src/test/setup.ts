import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { uninstallFakeIpc } from './fakeIpc';

afterEach(() => {
  cleanup();
  uninstallFakeIpc();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});
