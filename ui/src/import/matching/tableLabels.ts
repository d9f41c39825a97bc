import { findClassByName } from '../../lib/classNames';
import { foldAccents } from '../timetableText';

/** "6ème A" → "6EMEA": accents folded, upper case, A to Z and 0 to 9 only. */
export function tableLabelKey(text: string): string {
  return foldAccents(text)
    .toUpperCase()
    .replace(/[^A-Z0-9]/g, '');
}

/** The one candidate whose key equals the name's, else the one whose key contains it or is contained. */
function matchOne<T>(name: string, candidates: readonly T[], labelOf: (candidate: T) => string): T | null {
  const key = tableLabelKey(name);
  // A name without letters or digits would be contained in every key.
  if (key === '') return null;
  const keyed = candidates.map((candidate) => ({ candidate, key: tableLabelKey(labelOf(candidate)) }));
  const equal = keyed.filter((entry) => entry.key === key);
  if (equal.length === 1) return equal[0].candidate;
  const containing = keyed.filter((entry) => entry.key.includes(key) || key.includes(entry.key));
  return containing.length === 1 ? containing[0].candidate : null;
}

/** The table of a document that stands for a class, or null when none or several match. */
export function pickTableForClass<T extends { label: string }>(
  tables: readonly T[],
  className: string,
): T | null {
  return matchOne(className, tables, (table) => table.label);
}

/**
 * The id of the class a table's label names, or the empty text: the class matching of the other
 * modes first ("TL1" is Tle L1 there too), then the label rule.
 */
export function classForTableLabel(label: string, classes: readonly { id: string; name: string }[]): string {
  return (findClassByName(label, classes) ?? matchOne(label, classes, (set) => set.name))?.id ?? '';
}
