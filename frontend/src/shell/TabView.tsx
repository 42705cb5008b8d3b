import { Suspense } from 'react';
import { ConnectView } from '../views/connect/ConnectView';
import { lazyView } from './lazyView';

// Only the Connect view is on screen at start; the others, and the chart library with the Logger, come in
// chunks of their own.
const discover = lazyView(() => import('../views/discover/DiscoverView').then((module) => module.DiscoverView));
const explorer = lazyView(() => import('../views/explorer/ExplorerView').then((module) => module.ExplorerView));
const scanner = lazyView(() => import('../views/scanner/ScannerView').then((module) => module.ScannerView));
const dashboard = lazyView(() => import('../views/dashboard/DashboardView').then((module) => module.DashboardView));
const logger = lazyView(() => import('../views/logger/LoggerView').then((module) => module.LoggerView));
const templates = lazyView(() => import('../views/templates/TemplatesView').then((module) => module.TemplatesView));

const lazyViews: Record<string, { load: () => Promise<void>; isLoaded: () => boolean }> = {
  discover,
  explorer,
  scanner,
  dashboard,
  logger,
  templates,
};

/** Calls `show` at once when the code of the tab's view is there (always for the Connect view, which comes with
 *  the page), else once it has come. */
export function whenViewLoaded(tab: string, show: () => void): void {
  const view = Object.hasOwn(lazyViews, tab) ? lazyViews[tab] : undefined;
  if (!view || view.isLoaded()) show();
  else void view.load().then(show);
}

/** Fetches the code of every view not shown at start, one after the other, so that each tab's view appears at
 *  once when it is first opened. */
export async function loadAllViews() {
  for (const view of Object.values(lazyViews)) await view.load();
}

interface TabViewProps {
  tab: string;
  onSwitchTab: (tab: string) => void;
}

function ViewOf({ tab, onSwitchTab }: TabViewProps) {
  switch (tab) {
    case 'connect':
      return <ConnectView />;
    case 'discover':
      return <discover.View />;
    case 'explorer':
      return <explorer.View />;
    case 'scanner':
      return <scanner.View />;
    case 'dashboard':
      return <dashboard.View onSwitchTab={onSwitchTab} />;
    case 'logger':
      return <logger.View />;
    case 'templates':
      return <templates.View onSwitchTab={onSwitchTab} />;
    default:
      return null;
  }
}

/** The view of one tab; an id that names no tab shows nothing. */
export function TabView(props: TabViewProps) {
  return (
    <Suspense fallback={null}>
      <ViewOf {...props} />
    </Suspense>
  );
}
