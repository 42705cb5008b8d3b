import { useCallback } from 'react';
import { TabView } from './TabView';
import { tabTable } from './tabTable';

interface TabBarProps {
  activeTab: string;
  onTabChange: (tab: string) => void;
}

export function TabBar({ activeTab, onTabChange }: TabBarProps) {
  const switchTab = useCallback((name: string) => onTabChange(name.toLowerCase()), [onTabChange]);

  return (
    <div className="flex min-h-0 flex-1 flex-col bg-[#262626]">
      <div role="tablist" className="flex shrink-0 border-b border-neutral-700 bg-[#171717]">
        {tabTable.map((tab) => {
          const active = tab.id === activeTab;
          return (
            <button
              key={tab.id}
              type="button"
              role="tab"
              aria-selected={active}
              onClick={() => onTabChange(tab.id)}
              className={`-mb-px border-b-2 px-4 py-2.5 text-sm transition-colors ${
                active ? 'border-[#3B82F6] text-white' : 'border-transparent text-neutral-400 hover:text-neutral-300'
              }`}
            >
              {tab.label}
            </button>
          );
        })}
      </div>
      {/* Keyed on the tab, so every change starts the view from scratch. Contained, so that what changes in a
          view is laid out and painted without the shell around it; placed absolutely, so that its height stays
          definite for the views' full-height layouts. */}
      <div className="relative min-h-0 flex-1">
        <div
          key={activeTab}
          role="tabpanel"
          className="absolute inset-0 animate-fade-in overflow-auto p-6 [contain:strict]"
        >
          <TabView tab={activeTab} onSwitchTab={switchTab} />
        </div>
      </div>
    </div>
  );
}
