// The choices of the template library and the values a new template and a new register start with.
import type { DeviceTemplate, TemplateRegister } from '../../types';

export const categoryChoices: readonly { value: string; caption: string }[] = [
  { value: 'all', caption: 'Alle' },
  { value: 'energy-meter', caption: 'Energiemeter' },
  { value: 'heat-pump', caption: 'Warmtepomp' },
  { value: 'charger', caption: 'Laadpaal' },
  { value: 'vfd', caption: 'VFD' },
  { value: 'hvac', caption: 'HVAC' },
  { value: 'other', caption: 'Overig' },
];

export const editorCategoryChoices = categoryChoices.filter((choice) => choice.value !== 'all');

/** The caption of a category, or the category's own text when it is not one of the choices. */
export function categoryCaption(category: string): string {
  return categoryChoices.find((choice) => choice.value === category)?.caption ?? category;
}

export type SortChoice = 'alpha' | 'manufacturer';

export const sortChoices: readonly { value: SortChoice; caption: string }[] = [
  { value: 'alpha', caption: 'Alfabetisch' },
  { value: 'manufacturer', caption: 'Fabrikant' },
];

export const protocolChoices = [
  { value: 'rtu', caption: 'RTU' },
  { value: 'tcp', caption: 'TCP' },
];

export const registerFunctionCodes = [
  { value: 3, caption: 'FC03' },
  { value: 4, caption: 'FC04' },
];

export const templateDataTypes = ['uint16', 'int16', 'uint32', 'int32', 'float32'];

export const byteOrders = ['ABCD', 'CDAB', 'BADC', 'DCBA', 'AB'];

export function newRegister(): TemplateRegister {
  return {
    address: 0,
    function_code: 4,
    data_type: 'float32',
    byte_order: 'ABCD',
    label: '',
    unit: '',
    scale: 1,
    description: '',
    group: 'Algemeen',
  };
}

export function newTemplate(): DeviceTemplate {
  return {
    id: '',
    manufacturer: '',
    model: '',
    description: '',
    category: 'energy-meter',
    protocol: 'rtu',
    default_baud: 9600,
    default_parity: 'N',
    default_slave_id: 1,
    registers: [newRegister()],
    tags: [],
    source: 'user',
    version: '1.0',
  };
}
