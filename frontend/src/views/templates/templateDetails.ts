// Texts of the details view: the summary and the register groups.
import { toHex } from '../../stores/consoleFrames';
import type { DeviceTemplate, TemplateRegister } from '../../types';

export function functionCodeText(functionCode: number): string {
  return `FC${String(functionCode).padStart(2, '0')}`;
}

export function addressText(address: number): string {
  return `0x${toHex(address, 4)}`;
}

/** The distinct function codes in order of first use, the register count and the protocol. */
export function summaryText(template: DeviceTemplate): string {
  const codes = [...new Set(template.registers.map((register) => register.function_code))].map(functionCodeText);
  return `${codes.join(', ')} | ${template.registers.length} registers | ${template.protocol.toUpperCase()}`;
}

export function defaultsText(template: DeviceTemplate): string {
  return `Baud: ${template.default_baud} | Parity: ${template.default_parity} | Slave: ${template.default_slave_id}`;
}

export function byteOrderText(template: DeviceTemplate): string {
  return `Byte order: ${template.registers[0]?.byte_order || 'ABCD'}`;
}

export interface RegisterGroup {
  name: string;
  registers: TemplateRegister[];
}

/** One group per distinct group name, in order of first appearance, each with its registers in stored order. */
export function registerGroups(registers: TemplateRegister[]): RegisterGroup[] {
  const groups = new Map<string, TemplateRegister[]>();
  for (const register of registers) {
    const members = groups.get(register.group);
    if (members) members.push(register);
    else groups.set(register.group, [register]);
  }
  return [...groups].map(([name, members]) => ({ name, registers: members }));
}
