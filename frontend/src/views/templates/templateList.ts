// Asking for the list, ordering it, and the tag chips of a card.
import type { TemplateSummary } from '../../types';
import type { SortChoice } from './templateChoices';

export interface ListArguments {
  search?: string;
  category?: string;
}

/** The trimmed search and the category, each left out when it filters nothing. */
export function listArguments(search: string, category: string): ListArguments {
  const args: ListArguments = {};
  const trimmed = search.trim();
  if (trimmed !== '') args.search = trimmed;
  if (category !== 'all') args.category = category;
  return args;
}

// The page's own locale, as localeCompare uses it; one collator is much quicker than a comparison each.
const collator = new Intl.Collator();

/** By model, or by manufacturer and then model; ties keep the order they came in. */
export function sortTemplates(list: TemplateSummary[], sort: SortChoice): TemplateSummary[] {
  const byModel = (a: TemplateSummary, b: TemplateSummary) => collator.compare(a.model, b.model);
  const compare =
    sort === 'alpha'
      ? byModel
      : (a: TemplateSummary, b: TemplateSummary) => collator.compare(a.manufacturer, b.manufacturer) || byModel(a, b);
  return [...list].sort(compare);
}

export const cardTagLimit = 5;

export function cardTags(tags: string[]): { shown: string[]; more: number } {
  return { shown: tags.slice(0, cardTagLimit), more: Math.max(0, tags.length - cardTagLimit) };
}

export function emptyListText(search: string): string {
  return search === '' ? 'Geen templates beschikbaar' : 'Geen templates gevonden voor deze zoekopdracht';
}
