import { ConnectView } from '../views/connect/ConnectView';
import { DashboardView } from '../views/dashboard/DashboardView';
import { DiscoverView } from '../views/discover/DiscoverView';
import { ExplorerView } from '../views/explorer/ExplorerView';
import { LoggerView } from '../views/logger/LoggerView';
import { ScannerView } from '../views/scanner/ScannerView';
import { TemplatesView } from '../views/templates/TemplatesView';

interface TabViewProps {
  tab: string;
  onSwitchTab: (tab: string) => void;
}

/** The view of one tab; an id that names no tab shows nothing. */
export function TabView({ tab, onSwitchTab }: TabViewProps) {
  switch (tab) {
    case 'connect':
      return <ConnectView />;
    case 'discover':
      return <DiscoverView />;
    case 'explorer':
      return <ExplorerView />;
    case 'scanner':
      return <ScannerView />;
    case 'dashboard':
      return <DashboardView onSwitchTab={onSwitchTab} />;
    case 'logger':
      return <LoggerView />;
    case 'templates':
      return <TemplatesView onSwitchTab={onSwitchTab} />;
    default:
      return null;
  }
}
