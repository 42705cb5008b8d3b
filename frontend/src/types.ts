// Records as they cross the command channel: snake_case keys in the order the backend writes them.

export type ConnectionKind = 'tcp' | 'rtu' | 'ascii';

export interface ConnectionInfo {
  id: string;
  conn_type: ConnectionKind;
  details: string;
  slave_id: number;
  status: string;
}

export interface SerialPortEntry {
  name: string;
  description: string;
  manufacturer: string;
}

export interface RegisterConfig {
  address: number;
  function_code: number;
  data_type: string;
  label: string;
}

export interface ConnectionProfile {
  id: string | null;
  name: string;
  conn_type: string;
  tcp_ip: string | null;
  tcp_port: number | null;
  rtu_port: string | null;
  rtu_baud: number | null;
  rtu_parity: string | null;
  rtu_stop_bits: number | null;
  slave_id: number;
  registers: RegisterConfig[];
}

export interface ScanResult {
  function_code: number;
  address: number;
  value: number;
  data_type_hint: string;
}

export interface ScanError {
  function_code: number;
  address: number;
  exception_code: number;
}

export interface ScanProgress {
  function_code: number;
  scanned: number;
  total: number;
  percent: number;
  found_count: number;
}

export interface ScanComplete {
  function_code: number;
  total_found: number;
}

export interface TcpDiscoveryResult {
  ip: string;
  port: number;
  responded: boolean;
  slave_id: number;
  exception_code: number | null;
  response_time_ms: number;
}

export interface RtuDiscoveryResult {
  slave_id: number;
  responded: boolean;
  exception_code: number | null;
  response_time_ms: number;
}

export interface DiscoveryProgress {
  scanned: number;
  total: number;
  percent: number;
}

export interface LogSession {
  id: string;
  name: string;
  start_time: number;
  end_time: number | null;
  record_count: number;
  connection_info: string;
}

export interface LogDataPoint {
  timestamp: number;
  address: number;
  fc: number;
  raw_value: number;
  interpreted_value: number | null;
  label: string;
}

export interface LogDataPointEvent {
  address: number;
  interpreted_value: number | null;
  label: string;
  raw_value: number;
  record_count: number;
  session_id: string;
  timestamp: number;
}

export interface TemplateRegister {
  address: number;
  function_code: number;
  data_type: string;
  byte_order: string;
  label: string;
  unit: string;
  scale: number;
  description: string;
  group: string;
}

export interface DeviceTemplate {
  id: string;
  manufacturer: string;
  model: string;
  description: string;
  category: string;
  protocol: string;
  default_baud: number;
  default_parity: string;
  default_slave_id: number;
  registers: TemplateRegister[];
  tags: string[];
  source: string;
  version: string;
}

export interface TemplateSummary {
  id: string;
  manufacturer: string;
  model: string;
  description: string;
  category: string;
  register_count: number;
  tags: string[];
  source: string;
}
