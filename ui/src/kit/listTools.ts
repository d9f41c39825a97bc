/** How a record list is ordered: by name either way, or newest first. */
export type SortValue = 'name-asc' | 'name-desc' | 'recent';

export const sortOptions: readonly { value: SortValue; label: string }[] = [
  { value: 'name-asc', label: 'Nom (A → Z)' },
  { value: 'name-desc', label: 'Nom (Z → A)' },
  { value: 'recent', label: "Plus récent d'abord" },
];

/** Rows per page; 'all' shows every row on one page. */
export type PageSize = number | 'all';

export const pageSizeOptions: readonly { value: string; label: string }[] = [
  { value: '10', label: '10 / page' },
  { value: '25', label: '25 / page' },
  { value: '50', label: '50 / page' },
  { value: 'all', label: 'Tout afficher' },
];

// French at base strength: "élodie", "Elodie" and "ELODIE" are one name.
const frenchCollator = new Intl.Collator('fr', { sensitivity: 'base' });

export const compareFrench = frenchCollator.compare;

/**
 * A new list in the chosen order. Equal names keep their stored order; "name-desc" is the exact
 * reverse of "name-asc", and "recent" the stored order reversed (records are appended).
 */
export function sortRecords<T>(records: readonly T[], sort: SortValue, nameOf: (record: T) => string): T[] {
  if (sort === 'recent') return [...records].reverse();
  const keyed = records.map((record, index) => ({ record, index, name: nameOf(record) }));
  keyed.sort((a, b) => compareFrench(a.name, b.name) || a.index - b.index);
  const sorted = keyed.map((entry) => entry.record);
  return sort === 'name-desc' ? sorted.reverse() : sorted;
}

export interface PageView<T> {
  rows: T[];
  totalPages: number;
  /** The page shown: the one asked, brought back within the pages that exist. */
  page: number;
}

/** The rows of one page; a page past the end (after deletions) shows the last one. */
export function pageOf<T>(rows: readonly T[], size: PageSize, page: number): PageView<T> {
  if (size === 'all') return { rows: [...rows], totalPages: 1, page: 1 };
  const totalPages = Math.max(1, Math.ceil(rows.length / size));
  const shown = Math.min(Math.max(1, page), totalPages);
  return { rows: rows.slice((shown - 1) * size, shown * size), totalPages, page: shown };
}

/** "12 enseignants", or while a search narrows the list "3 / 12 enseignants". */
export function countLabel(found: number, total: number, noun: string, filtered: boolean): string {
  const plural = total > 1 ? 's' : '';
  return filtered ? `${found} / ${total} ${noun}${plural}` : `${total} ${noun}${plural}`;
}
