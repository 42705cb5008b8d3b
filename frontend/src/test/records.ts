import type { ConnectionProfile } from '../types';

/** A TCP profile with nothing set but its name and slave id; tests fill in what they are about. */
export const profileRecord = (fields: Partial<ConnectionProfile>): ConnectionProfile => ({
  id: 'p1',
  name: 'Meter',
  conn_type: 'tcp',
  tcp_ip: null,
  tcp_port: null,
  rtu_port: null,
  rtu_baud: null,
  rtu_parity: null,
  rtu_stop_bits: null,
  slave_id: 1,
  registers: [],
  ...fields,
});
