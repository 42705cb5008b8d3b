import { Cable, Network } from 'lucide-react';
import { useEffect, useState } from 'react';
import { callCommand } from '../bridge';
import { StatusWave } from '../common/StatusWave';
import { useConnectionStore } from '../stores/connectionStore';
import type { DemoDevice } from '../stores/demoData';
import { useDemoStore } from '../stores/demoStore';
import type { ConnectionInfo, ConnectionProfile } from '../types';
import { connectProfile, profileIsConnected } from './profileLinks';

const refreshIntervalMs = 5000;

const rowClass = 'flex items-center gap-2 rounded bg-neutral-800/50 px-2 py-1.5 hover:bg-neutral-700/50';

function isSerial(connType: string): boolean {
  return connType === 'rtu' || connType === 'ascii';
}

function LinkIcon({ serial }: { serial: boolean }) {
  return serial ? (
    <Cable size={14} color="#FB923C" className="shrink-0" role="img" aria-label="serial" />
  ) : (
    <Network size={14} color="#3B82F6" className="shrink-0" role="img" aria-label="tcp" />
  );
}

function demoWave(status: string): string {
  return status === 'online' || status === 'warning' ? status : 'offline';
}

function DemoDeviceRow({ device }: { device: DemoDevice }) {
  return (
    <li className={rowClass}>
      <StatusWave status={demoWave(device.status)} />
      <LinkIcon serial={device.connType === 'rtu'} />
      <div className="min-w-0">
        <div className="truncate text-xs text-neutral-300">{device.name}</div>
        <div className="truncate font-mono text-[10px] text-neutral-500">{device.details}</div>
      </div>
    </li>
  );
}

function LinkRow({ connection }: { connection: ConnectionInfo }) {
  return (
    <li className={rowClass}>
      <StatusWave status="online" />
      <LinkIcon serial={isSerial(connection.conn_type)} />
      <div className="min-w-0">
        <div className="truncate text-xs text-neutral-300">{connection.details}</div>
        <div className="text-[10px] text-neutral-500">ID: {connection.slave_id}</div>
      </div>
    </li>
  );
}

function ProfileRow({ profile, connected }: { profile: ConnectionProfile; connected: boolean }) {
  const Icon = isSerial(profile.conn_type) ? Cable : Network;
  return (
    <li
      title="Dubbelklik om te verbinden"
      onDoubleClick={() => void connectProfile(profile)}
      className="flex cursor-pointer select-none items-center gap-2 rounded px-2 py-1 hover:bg-neutral-800/50"
    >
      <StatusWave status={connected ? 'online' : 'offline'} />
      <Icon size={12} className="shrink-0 text-neutral-500" />
      <span className={`truncate text-xs ${connected ? 'text-neutral-300' : 'text-neutral-500'}`}>{profile.name}</span>
    </li>
  );
}

function SectionHeading({ children }: { children: string }) {
  return <h2 className="mb-2 text-xs uppercase tracking-wider text-neutral-500">{children}</h2>;
}

export function Sidebar() {
  const connections = useConnectionStore((state) => state.connections);
  const refreshConnections = useConnectionStore((state) => state.refreshConnections);
  const demoActive = useDemoStore((state) => state.active);
  const demoDevices = useDemoStore((state) => state.devices);
  const [profiles, setProfiles] = useState<ConnectionProfile[]>([]);

  useEffect(() => {
    let mounted = true;
    const refresh = () => {
      void refreshConnections();
      callCommand<ConnectionProfile[]>('list_profiles').then(
        (answer) => {
          if (mounted) setProfiles(answer);
        },
        () => {},
      );
    };
    refresh();
    const timer = setInterval(refresh, refreshIntervalMs);
    return () => {
      mounted = false;
      clearInterval(timer);
    };
  }, [refreshConnections]);

  const hasLinks = demoActive || connections.length > 0;

  return (
    <aside className="flex h-full w-60 shrink-0 flex-col border-r border-neutral-700 bg-[#171717]">
      <div className="flex items-baseline gap-1.5 border-b border-neutral-700 px-4 py-4">
        <span className="text-lg font-semibold">
          <span className="text-white">Kor</span>
          <span className="text-[#60A5FA]">vane</span>
        </span>
        <span className="text-xs text-neutral-500">Diagnostics</span>
      </div>
      <div className="min-h-0 flex-1 space-y-4 overflow-y-auto p-3">
        <section>
          <SectionHeading>Verbindingen</SectionHeading>
          {hasLinks ? (
            <ul className="space-y-1">
              {demoActive && demoDevices.map((device) => <DemoDeviceRow key={device.id} device={device} />)}
              {connections.map((connection) => (
                <LinkRow key={connection.id} connection={connection} />
              ))}
            </ul>
          ) : (
            <p className="text-xs text-neutral-600">Geen verbindingen</p>
          )}
        </section>
        {profiles.length > 0 && (
          <section>
            <SectionHeading>Profielen</SectionHeading>
            <ul className="space-y-0.5">
              {profiles.map((profile, index) => (
                <ProfileRow
                  key={profile.id ?? `unsaved-${index}`}
                  profile={profile}
                  connected={profileIsConnected(profile, connections)}
                />
              ))}
            </ul>
          </section>
        )}
      </div>
      <div className="border-t border-neutral-700 px-4 py-2 text-xs text-neutral-500">v0.1.0</div>
    </aside>
  );
}
