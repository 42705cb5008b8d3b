import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppShell } from './shell/AppShell';
import { loadAllViews } from './shell/TabView';
import './index.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppShell />
  </StrictMode>,
);

// The other views' code is fetched once the first frame is on screen, not before.
requestAnimationFrame(() => setTimeout(() => void loadAllViews(), 0));
