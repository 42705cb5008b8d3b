// The read form's texts as numbers, and the read settings a handed-over template gives.

export const maxReadCount = 125;

/** 0, empty or no number reads 10; then 1 to 125. A fraction goes on to the backend, which refuses it. */
export function readCount(text: string): number {
  const count = Number(text) || 10;
  return Math.min(maxReadCount, Math.max(1, count));
}

/** A start or write address: 0 when empty or no number; the backend refuses what does not fit. */
export function addressFromText(text: string): number {
  return Number(text) || 0;
}

export const templateHandOverKey = 'template_for_explorer';
export const templatePollIntervalMs = 1000;

export interface TemplateReadSettings {
  functionCode: number;
  startText: string;
  countText: string;
  note: string;
}

interface HandedRegister {
  address: number;
  function_code: number;
}

function isHandedRegister(register: unknown): register is HandedRegister {
  const fields = register as Partial<HandedRegister> | null;
  return typeof fields?.address === 'number' && typeof fields.function_code === 'number';
}

/** The register range of a template as read settings; null for one without registers. The 2 in the count
 * covers the second register of a 32-bit value at the highest address. */
export function templateReadSettings(template: unknown): TemplateReadSettings | null {
  const fields = template as { manufacturer?: unknown; model?: unknown; registers?: unknown } | null;
  const registers = fields?.registers;
  if (!Array.isArray(registers) || registers.length === 0 || !registers.every(isHandedRegister)) return null;
  const addresses = registers.map((register) => register.address);
  const lowest = Math.min(...addresses);
  const highest = Math.max(...addresses);
  return {
    functionCode: registers[0].function_code,
    startText: String(lowest),
    countText: String(Math.min(maxReadCount, highest - lowest + 2)),
    note: `${String(fields?.manufacturer)} ${String(fields?.model)} — ${registers.length} registers geladen`,
  };
}

/** Reads and removes the hand-over of the Templates view; anything unreadable is dropped. */
export function takeTemplateHandOver(): TemplateReadSettings | null {
  let text: string | null;
  try {
    text = window.sessionStorage.getItem(templateHandOverKey);
    if (text === null) return null;
    window.sessionStorage.removeItem(templateHandOverKey);
  } catch {
    return null;
  }
  try {
    return templateReadSettings(JSON.parse(text));
  } catch {
    return null;
  }
}
