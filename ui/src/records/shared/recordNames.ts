import { foldAccents } from '../../lib/classNames';
import type { StudentSet, StudentSetLevel } from '../../lib/documentTypes';

/**
 * A record's name as the school tells records apart: case, accents and runs of spaces do not
 * count ("6ème  A" and "6EME A" are one name). The CSV import and the record commands fold names
 * the same way.
 */
export const recordNameKey = (name: string) => foldAccents(name).toLowerCase().replace(/\s+/g, ' ').trim();

interface Named {
  id: string;
  name: string;
}

/**
 * Another record of the list that holds `name` (folded), or null. A record being changed whose
 * name keeps its own key meets no twin, so a file that already holds two of one name stays
 * editable.
 */
export function twinOf<R extends Named>(records: readonly R[], name: string, ownId: string | null): R | null {
  const key = recordNameKey(name);
  if (key === '') return null;
  const own = ownId === null ? undefined : records.find((record) => record.id === ownId);
  if (own !== undefined && recordNameKey(own.name) === key) return null;
  return records.find((record) => record.id !== ownId && recordNameKey(record.name) === key) ?? null;
}

const setHolders: Record<StudentSetLevel, string> = {
  Year: 'un niveau',
  Class: 'une classe',
  Group: "un groupe d'options",
  Subgroup: 'un sous-groupe',
};

function holderOf(twin: Named, records: readonly Named[]): string {
  if (!('level' in twin)) return '';
  const set = twin as StudentSet;
  const parent = set.parent_id === null ? undefined : records.find((record) => record.id === set.parent_id);
  return `${setHolders[set.level]} porte déjà le nom « ${set.name} »${parent ? ` (niveau ${parent.name})` : ''}`;
}

/**
 * The problem of a name another record of the list already holds, naming the field and the
 * record that holds it, as the record commands word their refusal; null when the name is free.
 */
export function namesakeProblem(
  records: readonly Named[],
  name: string,
  ownId: string | null,
  field: string,
  noun?: 'un enseignant' | 'une matière' | 'une salle',
): string | null {
  const twin = twinOf(records, name, ownId);
  if (twin === null) return null;
  const held = noun === undefined ? holderOf(twin, records) : `${noun} porte déjà le nom « ${twin.name} »`;
  return `« ${field} » : ${held} — choisissez un autre nom.`;
}
