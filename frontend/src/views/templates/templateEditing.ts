// Rules of the editor.
import type { DeviceTemplate } from '../../types';

/** The tags after adding the typed text, and what the tag field holds then. */
export function addTag(tags: string[], text: string): { tags: string[]; field: string } {
  const tag = text.trim();
  if (tag === '') return { tags, field: text };
  return { tags: tags.includes(tag) ? tags : [...tags, tag], field: '' };
}

/** A copy to edit and save as a new user template; the keys keep their order. */
export function copyForEditing(template: DeviceTemplate): DeviceTemplate {
  return { ...template, id: '', source: 'user', model: `${template.model} (kopie)` };
}

/** The edited template as indented JSON, its keys in the order the object holds them. */
export function editorJson(template: DeviceTemplate): string {
  return JSON.stringify(template, null, 2);
}
