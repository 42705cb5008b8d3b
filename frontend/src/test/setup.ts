import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { uninstallFakeIpc } from './fakeIpc';

// jsdom lays nothing out and has no scrollIntoView; scrolling into sight does nothing here. (Suites that run
// under node have no elements at all.)
if (typeof Element !== 'undefined') Element.prototype.scrollIntoView = () => {};

afterEach(() => {
  cleanup();
  uninstallFakeIpc();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});
