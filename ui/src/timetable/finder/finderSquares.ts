import type { Activity, Institution } from '../../lib/documentTypes';
import { cellKey, cellState, type CellState, type EntityKind } from '../grid/gridTables';
import type { Lookups } from '../grid/sessionText';
import { busyDescription, type FinderColumn, type KindTables } from './finderTables';

/** What one square of the finder shows: its state, the colour of a busy one and its tooltip. */
export interface FinderSquareLook {
  day: number;
  period: number;
  state: CellState;
  /** The first session's subject colour, for a busy square. */
  colour?: string;
  title: string;
}

export interface SquareSources {
  project: Institution;
  lookups: Lookups;
  activities: Map<string, Activity>;
  kind: EntityKind;
  tables: KindTables;
  columns: readonly FinderColumn[];
}

// Kind tables belong to one version of the project, like the columns: a row's squares are worked
// out once per version, and opening the finder again (or scrolling back to a row) reuses them.
const known = new WeakMap<KindTables, Map<string, FinderSquareLook[]>>();

/** The squares of one entity's row, one per teaching period of the week. */
export function rowSquares(sources: SquareSources, entityId: string): FinderSquareLook[] {
  const { project, tables } = sources;
  let rows = known.get(tables);
  if (!rows) {
    rows = new Map();
    known.set(tables, rows);
  }
  const cached = rows.get(entityId);
  if (cached) return cached;
  const squares = sources.columns.map((column): FinderSquareLook => {
    const key = cellKey(column.day, column.period);
    const state = cellState(tables.busy, tables.unavailable, entityId, key);
    const slot = `${project.time_grid.days[column.day]} ${column.label}`;
    const square = { day: column.day, period: column.period, state };
    if (state === 'busy') {
      const first = tables.busy.get(entityId)?.get(key)?.[0];
      const description = busyDescription(
        sources.lookups,
        sources.activities,
        sources.kind,
        tables,
        entityId,
        key,
      );
      return {
        ...square,
        colour: (first && sources.lookups.subjects.get(first.subjectId)?.color) || '#6b7280',
        title: `${slot} : ${description}`,
      };
    }
    if (state === 'unavailable') {
      return {
        ...square,
        title: `${slot} : indisponible (${tables.unavailable.get(entityId)?.get(key) ?? ''})`,
      };
    }
    return { ...square, title: `${slot} : libre` };
  });
  rows.set(entityId, squares);
  return squares;
}
