import type { ConnectionProfile, TemplateRegister } from '../types';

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

/** The register numbered `index` of a big made-up template: a Float32 input register, labelled by its number. */
export const numberedRegister = (index: number, group: string, description = ''): TemplateRegister => ({
  address: 2 * index,
  function_code: 4,
  data_type: 'float32',
  byte_order: 'ABCD',
  label: `Waarde ${index}`,
  unit: 'V',
  scale: 1,
  description,
  group,
});
