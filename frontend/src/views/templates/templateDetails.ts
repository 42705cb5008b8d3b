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

// Heights in pixels of the details' register list, which draws only what is in sight.
export const groupGap = 16;
export const headingHeight = 36;
export const columnsHeight = 28;
export const rowHeight = 25;

/** One line of the list as its scroller counts them: a group's heading (with its column names when open) or a row. */
export interface DetailLine {
  key: string;
  group: number;
  /** The register's place in its group; -1 for the heading. */
  row: number;
  size: number;
}

/** Where a group's box stands in the list. */
export interface GroupBox {
  top: number;
  height: number;
  open: boolean;
}

/** The lines and group boxes of the groups, the expanded ones with a line per register, the groups apart by a gap. */
export function detailLayout(
  groups: RegisterGroup[],
  expanded: ReadonlySet<string>,
): { lines: DetailLine[]; boxes: GroupBox[] } {
  const lines: DetailLine[] = [];
  const boxes: GroupBox[] = [];
  let top = 0;
  groups.forEach((group, index) => {
    const open = expanded.has(group.name);
    const gap = index === 0 ? 0 : groupGap;
    const head = headingHeight + (open ? columnsHeight : 0);
    const rows = open ? group.registers.length : 0;
    lines.push({ key: `g${index}`, group: index, row: -1, size: gap + head });
    for (let row = 0; row < rows; row++) lines.push({ key: `g${index}r${row}`, group: index, row, size: rowHeight });
    boxes.push({ top: top + gap, height: head + rows * rowHeight, open });
    top += gap + head + rows * rowHeight;
  });
  return { lines, boxes };
}

/**
 * The groups to draw, in order, each with its rows in sight: the groups that have a line in sight, and always the
 * first and the last group and the neighbours of the heading that had the focus last. So the focused heading
 * stays on the page while it scrolls out of sight, and Tab and Shift+Tab always find the next heading there.
 */
export function drawnGroups(
  lines: DetailLine[],
  linesInSight: number[],
  focusedGroup: number | null,
  groupCount: number,
): [number, number[]][] {
  const drawn = new Map<number, number[]>();
  const reached = [0, groupCount - 1];
  if (focusedGroup !== null) reached.push(focusedGroup - 1, focusedGroup, focusedGroup + 1);
  for (const group of reached) if (group >= 0 && group < groupCount) drawn.set(group, []);
  for (const index of linesInSight) {
    const line = lines[index];
    const rows = drawn.get(line.group) ?? [];
    if (line.row >= 0) rows.push(line.row);
    drawn.set(line.group, rows);
  }
  return [...drawn].sort(([a], [b]) => a - b);
}
