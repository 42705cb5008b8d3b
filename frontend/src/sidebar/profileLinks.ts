import { useConnectionStore } from '../stores/connectionStore';
import type { ConnectionInfo, ConnectionProfile } from '../types';

/** True when an open link has the profile's slave id and mentions its address or port; ports and speeds are not compared. */
export function profileIsConnected(profile: ConnectionProfile, connections: ConnectionInfo[]): boolean {
  const endpoint = (profile.conn_type === 'tcp' ? profile.tcp_ip : profile.rtu_port) ?? '';
  return connections.some(
    (connection) => connection.slave_id === profile.slave_id && connection.details.includes(endpoint),
  );
}

/** Opens the profile's link unless it is open already; an ascii profile opens as rtu, framed alike. */
export async function connectProfile(profile: ConnectionProfile): Promise<void> {
  const store = useConnectionStore.getState();
  if (profileIsConnected(profile, store.connections)) return;
  if (profile.conn_type === 'tcp') {
    if (profile.tcp_ip && profile.tcp_port) {
      await store.connectTcp(profile.tcp_ip, profile.tcp_port, profile.slave_id);
    }
  } else if (profile.conn_type === 'rtu' || profile.conn_type === 'ascii') {
    if (profile.rtu_port && profile.rtu_baud) {
      await store.connectRtu(
        profile.rtu_port,
        profile.rtu_baud,
        8,
        profile.rtu_parity ?? 'None',
        profile.rtu_stop_bits ?? 1,
        profile.slave_id,
      );
    }
  }
  void store.refreshConnections();
}
