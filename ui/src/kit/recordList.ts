/** The sorting and paging rules every record list shares. */

export type SortValue = 'name-asc' | 'name-desc' | 'recent';

export const sortOptions: { value: SortValue; label: string }[] = [
  { value: 'name-asc', label: 'Nom (A → Z)' },
  { value: 'name-desc', label: 'Nom (Z → A)' },
  { value: 'recent', label: "Plus récent d'abord" },
];

/** Unlimited: every row on one page. */
export type PageSize = number | 'all';

export const pageSizeOptions: { value: string; label: string }[] = [
  { value: '10', label: '10 / page' },
  { value: '25', label: '25 / page' },
  { value: '50', label: '50 / page' },
  { value: 'all', label: 'Tout afficher' },
];

// Base strength: "élève", "Eleve" and "ELEVE" compare equal.
const frenchNames = new Intl.Collator('fr', { sensitivity: 'base' });

/**
 * A new list in the chosen order. Equal names keep their stored order, and "name-desc" is exactly
 * "name-asc" reversed, equal names included. Records are appended, so "recent" is the stored order
 * reversed.
 */
export function sortRecords<T>(records: readonly T[], sort: SortValue, nameOf: (record: T) => string): T[] {
  if (sort === 'recent') return [...records].reverse();
  const ascending = [...records].sort((a, b) => frenchNames.compare(nameOf(a), nameOf(b)));
  return sort === 'name-desc' ? ascending.reverse() : ascending;
}

export interface ListPage<T> {
  rows: T[];
  /** The page shown: the current one, or the last when fewer remain. */
  page: number;
  totalPages: number;
}

export function pageOf<T>(rows: readonly T[], size: PageSize, currentPage: number): ListPage<T> {
  if (size === 'all') return { rows: [...rows], page: 1, totalPages: 1 };
  const totalPages = Math.max(1, Math.ceil(rows.length / size));
  const page = Math.min(Math.max(1, currentPage), totalPages);
  return { rows: rows.slice((page - 1) * size, page * size), page, totalPages };
}
