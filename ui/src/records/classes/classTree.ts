import { standardLevelOf } from '../../lib/classNames';
import type { StudentSet } from '../../lib/documentTypes';

export const standardLevels = [
  'Sixième',
  'Cinquième',
  'Quatrième',
  'Troisième',
  'Seconde',
  'Première',
  'Terminale',
];

/** The level that stands for a standard level, however its name is spelt ("6ème" for "Sixième"). */
export function levelOfStandard<T extends Pick<StudentSet, 'name'>>(
  levels: readonly T[],
  standard: string,
): T | undefined {
  return (
    levels.find((level) => level.name === standard) ??
    levels.find((level) => standardLevelOf(level.name) === standard)
  );
}

export interface TreeRow {
  set: StudentSet;
  depth: number;
  /** Sets of level `Class` directly under this one. */
  classCount: number;
  hasChildren: boolean;
}

const inTree = (set: StudentSet) => set.level !== 'Group';

function childrenTable(sets: readonly StudentSet[]): Map<string, StudentSet[]> {
  const children = new Map<string, StudentSet[]>();
  for (const set of sets) {
    if (set.parent_id === null || !inTree(set)) continue;
    const list = children.get(set.parent_id) ?? [];
    list.push(set);
    children.set(set.parent_id, list);
  }
  return children;
}

/**
 * Which sets a search shows: the levels whose name holds the text, the levels with a matching
 * class, and the classes whose own name or level's name holds it. Null: no search, show all.
 */
export function searchedIds(sets: readonly StudentSet[], query: string): Set<string> | null {
  const text = query.trim().toLowerCase();
  if (text === '') return null;
  const byId = new Map(sets.map((set) => [set.id, set]));
  const shown = new Set<string>();
  for (const set of sets) {
    if (set.level === 'Year' && set.name.toLowerCase().includes(text)) shown.add(set.id);
    if (set.parent_id === null || set.level === 'Group') continue;
    const level = byId.get(set.parent_id);
    if (set.name.toLowerCase().includes(text) || (level?.name.toLowerCase().includes(text) ?? false)) {
      shown.add(set.id);
      if (level?.level === 'Year') shown.add(level.id);
    }
  }
  return shown;
}

/**
 * The tree in display order: roots (no parent), each followed by its children in project order,
 * one depth deeper. Children of a folded set are left out; sets outside `shown` too. A loop of
 * parents is walked once.
 */
export function treeRows(
  sets: readonly StudentSet[],
  shown: Set<string> | null,
  folded: ReadonlySet<string>,
): TreeRow[] {
  const children = childrenTable(sets);
  const rows: TreeRow[] = [];
  const visited = new Set<string>();
  const walk = (set: StudentSet, depth: number) => {
    if (visited.has(set.id)) return;
    visited.add(set.id);
    if (shown !== null && !shown.has(set.id)) return;
    const below = children.get(set.id) ?? [];
    rows.push({
      set,
      depth,
      classCount: below.filter((child) => child.level === 'Class').length,
      hasChildren: below.length > 0,
    });
    if (shown === null && folded.has(set.id)) return;
    for (const child of below) walk(child, depth + 1);
  };
  for (const set of sets) if (set.parent_id === null && inTree(set)) walk(set, 0);
  return rows;
}

/** The option groups a search shows: by their own name or one of their classes' names. */
export function searchedGroups(sets: readonly StudentSet[], query: string): StudentSet[] {
  const text = query.trim().toLowerCase();
  const names = new Map(sets.map((set) => [set.id, set.name.toLowerCase()]));
  return sets.filter(
    (set) =>
      set.level === 'Group' &&
      (text === '' ||
        set.name.toLowerCase().includes(text) ||
        set.member_class_ids.some((id) => names.get(id)?.includes(text) ?? false)),
  );
}

/**
 * What deleting a set removes, in the order to send: a level's sets below it (deepest first), then
 * the set itself, since the delete command removes only the set it names.
 */
export function deletionOrder(sets: readonly StudentSet[], root: StudentSet): string[] {
  const children = childrenTable(sets);
  const order: string[] = [];
  const visited = new Set<string>();
  const walk = (set: StudentSet) => {
    if (visited.has(set.id)) return;
    visited.add(set.id);
    for (const child of children.get(set.id) ?? []) walk(child);
    order.push(set.id);
  };
  walk(root);
  return order;
}
