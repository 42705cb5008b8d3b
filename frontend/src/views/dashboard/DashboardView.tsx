import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { callCommand } from '../../bridge';
import { StatusWave } from '../../common/StatusWave';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { ConnectionCard } from './ConnectionCard';
import { deviceCounts, rebuildCards, type DashboardCard } from './dashboardCards';
import { DemoCard } from './DemoCard';
import { useCardPolling } from './useCardPolling';
import { useDemoValues } from './useDemoValues';

interface DashboardViewProps {
  onSwitchTab: (tab: string) => void;
}

function sameCards(a: DashboardCard[], b: DashboardCard[]): boolean {
  return a.length === b.length && a.every((card, index) => card === b[index]);
}

export function DashboardView({ onSwitchTab }: DashboardViewProps) {
  const connections = useConnectionStore((state) => state.connections);
  const refreshConnections = useConnectionStore((state) => state.refreshConnections);
  const demoActive = useDemoStore((state) => state.active);
  const demoDevices = useDemoStore((state) => state.devices);
  const [cards, setCards] = useState<DashboardCard[]>([]);
  const [settingsFor, setSettingsFor] = useState<string | null>(null);
  const stopTimer = useCardPolling(cards, setCards);
  const demoValues = useDemoValues(demoActive, demoDevices);

  useEffect(() => {
    void refreshConnections();
  }, [refreshConnections]);

  useEffect(() => {
    setCards((current) => {
      const next = rebuildCards(current, connections);
      return sameCards(current, next) ? current : next;
    });
  }, [connections]);

  const changeCard = useCallback((connectionId: string, change: Partial<DashboardCard>) => {
    setCards((current) => current.map((card) => (card.connectionId === connectionId ? { ...card, ...change } : card)));
  }, []);

  const closeCard = async (connectionId: string) => {
    stopTimer(connectionId);
    try {
      await callCommand('disconnect', { connectionId });
    } catch {
      // The card goes all the same; the refresh shows what is still open.
    }
    setCards((current) => current.filter((card) => card.connectionId !== connectionId));
    await refreshConnections();
  };

  const counts = deviceCounts(cards, demoActive ? demoDevices : null);

  return (
    <div className="flex h-full flex-col">
      <header className="flex shrink-0 items-center gap-6 border-b border-neutral-700 pb-4">
        <div className="flex items-baseline gap-2">
          <span className="text-3xl font-semibold text-white">{counts.devices}</span>
          <span className="text-sm text-neutral-400">apparaten</span>
        </div>
        <div className="flex items-center gap-1.5 text-sm text-[#22C55E]">
          <StatusWave status="online" />
          <span>{`${counts.online} online`}</span>
        </div>
        {counts.offline > 0 && (
          <div className="flex items-center gap-1.5 text-sm text-[#EF4444]">
            <StatusWave status="offline" />
            <span>{`${counts.offline} offline`}</span>
          </div>
        )}
        <button
          type="button"
          onClick={() => onSwitchTab('Connect')}
          className="ml-auto flex items-center gap-1.5 rounded bg-[#3B82F6] px-3 py-1.5 text-sm text-white hover:bg-blue-600"
        >
          <Plus size={14} />
          Apparaat toevoegen
        </button>
      </header>
      {counts.devices === 0 ? (
        <div className="flex flex-1 items-center justify-center text-sm text-neutral-500">
          Geen apparaten verbonden. Maak verbindingen via het Connect tabblad.
        </div>
      ) : (
        <div className="grid min-h-0 flex-1 grid-cols-1 content-start gap-4 overflow-y-auto pt-4 md:grid-cols-2 xl:grid-cols-3">
          {demoActive && demoDevices.map((device) => <DemoCard key={device.id} device={device} values={demoValues} />)}
          {cards.map((card) => (
            <ConnectionCard
              key={card.connectionId}
              card={card}
              connection={connections.find((connection) => connection.id === card.connectionId)}
              settingsOpen={settingsFor === card.connectionId}
              onToggleSettings={() =>
                setSettingsFor((open) => (open === card.connectionId ? null : card.connectionId))
              }
              onClose={() => void closeCard(card.connectionId)}
              onRename={(name) => changeCard(card.connectionId, { name })}
              onIntervalChange={(pollInterval) => changeCard(card.connectionId, { pollInterval })}
            />
          ))}
        </div>
      )}
    </div>
  );
}
