import { useCallback, useEffect, useRef, useState } from 'react';
import { ConsolePanel } from '../console/ConsolePanel';
import { Sidebar } from '../sidebar/Sidebar';
import { useDemoStore } from '../stores/demoStore';
import { DemoBanner } from './DemoBanner';
import { ShortcutsOverlay } from './ShortcutsOverlay';
import { shortcutAction, suppressesDefault } from './shortcutKeys';
import { TabBar } from './TabBar';
import { whenViewLoaded } from './TabView';
import { showToast, ToastStack } from './ToastStack';

// Gives the templates view time to draw its search field before it is looked for.
const searchFocusDelayMs = 100;

function focusFirstSearchField(): void {
  document.querySelector<HTMLInputElement>('input[placeholder*="Zoek"]')?.focus();
}

export function AppShell() {
  const [activeTab, setActiveTab] = useState('connect');
  const [consoleOpen, setConsoleOpen] = useState(true);
  const [consoleHeight, setConsoleHeight] = useState(200);
  const [overlayOpen, setOverlayOpen] = useState(false);
  const demoActive = useDemoStore((state) => state.active);
  const toggleDemo = useDemoStore((state) => state.toggle);

  // A tab whose view's code has not come yet is shown once it has, unless another tab was asked for meanwhile:
  // shown at once, a suspended view would appear only after React's delay for revealing suspended content.
  const requestedTab = useRef(activeTab);
  const selectTab = useCallback((tab: string, shown?: () => void) => {
    requestedTab.current = tab;
    whenViewLoaded(tab, () => {
      if (requestedTab.current !== tab) return;
      setActiveTab(tab);
      shown?.();
    });
  }, []);
  const toggleConsole = useCallback(() => setConsoleOpen((open) => !open), []);
  const closeOverlay = useCallback(() => setOverlayOpen(false), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutAction(event, overlayOpen);
      if (!action) return;
      if (suppressesDefault(action)) event.preventDefault();
      switch (action.kind) {
        case 'toggle-demo':
          toggleDemo();
          showToast('info', demoActive ? 'Demo mode uitgeschakeld' : 'Demo mode ingeschakeld');
          break;
        case 'select-tab':
          selectTab(action.tab);
          break;
        case 'toggle-console':
          toggleConsole();
          break;
        case 'search-templates':
          selectTab('templates', () => setTimeout(focusFirstSearchField, searchFocusDelayMs));
          break;
        case 'toggle-overlay':
          setOverlayOpen((open) => !open);
          break;
        case 'close-overlay':
          closeOverlay();
          break;
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [overlayOpen, demoActive, toggleDemo, toggleConsole, closeOverlay, selectTab]);

  return (
    <div className="flex h-full w-full overflow-hidden">
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <TabBar activeTab={activeTab} onTabChange={selectTab} />
        <ConsolePanel
          isOpen={consoleOpen}
          height={consoleHeight}
          onToggle={toggleConsole}
          onHeightChange={setConsoleHeight}
        />
      </div>
      {demoActive && <DemoBanner />}
      {overlayOpen && <ShortcutsOverlay onClose={closeOverlay} />}
      <ToastStack />
    </div>
  );
}
