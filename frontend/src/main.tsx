import { StrictMode, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { firstFrameFaces } from './firstFrameFaces';
import { AppShell } from './shell/AppShell';
import { loadAllViews } from './shell/TabView';
import './index.css';

function Page() {
  useEffect(() => {
    // The other views' code is fetched once the first frame is on screen, not before: a frame callback runs
    // before that frame's paint, a task queued from it after.
    const frame = requestAnimationFrame(() => setTimeout(() => void loadAllViews(), 0));
    return () => cancelAnimationFrame(frame);
  }, []);
  return <AppShell />;
}

// The first frame waits for its faces. Laid out before they are loaded, the text would take the families'
// other names, none of which this system has, and WebKit's look-up of each through fontconfig costs several
// times what loading the faces does; the text would then be laid out again once they came.
const facesLoaded = firstFrameFaces.map(({ family, weight }) => document.fonts.load(`${weight} 1em "${family}"`));
void Promise.allSettled(facesLoaded).then(() =>
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <Page />
    </StrictMode>,
  ),
);
