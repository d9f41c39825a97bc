import type { CSSProperties } from 'react';

import type { Activity, Institution } from '../../lib/documentTypes';
import { cellKey, cellState, type EntityKind } from '../grid/gridTables';
import type { Lookups } from '../grid/sessionText';
import { busyDescription, type FinderColumn, type KindTables } from './finderTables';

interface FinderSquareProps {
  project: Institution;
  lookups: Lookups;
  activities: Map<string, Activity>;
  kind: EntityKind;
  tables: KindTables;
  entityId: string;
  column: FinderColumn;
  chosen: boolean;
  onChoose: () => void;
}

/** One period of one entity: free, busy in its first session's colour, or hatched. */
export function FinderSquare(props: FinderSquareProps) {
  const { project, tables, entityId, column } = props;
  const key = cellKey(column.day, column.period);
  const state = cellState(tables.busy, tables.unavailable, entityId, key);
  const slot = `${project.time_grid.days[column.day]} ${column.label}`;
  let title = `${slot} : libre`;
  let look = 'before:border before:border-green-400 before:bg-green-50 dark:before:bg-green-950';
  let colour: string | undefined;
  if (state === 'busy') {
    const first = tables.busy.get(entityId)?.get(key)?.[0];
    colour = (first && props.lookups.subjects.get(first.subjectId)?.color) || '#6b7280';
    look = 'before:bg-(--square)';
    title = `${slot} : ${busyDescription(props.lookups, props.activities, props.kind, tables, entityId, key)}`;
  } else if (state === 'unavailable') {
    look =
      'before:bg-[repeating-linear-gradient(45deg,transparent_0_2px,rgba(100,116,139,0.6)_2px_3px)]';
    title = `${slot} : indisponible (${tables.unavailable.get(entityId)?.get(key) ?? ''})`;
  }
  // The square is the cell's own ::before box: one element per square keeps the table of a
  // large school (thousands of squares) quick to build and to lay out.
  return (
    <td
      className={`cursor-pointer px-px py-0.5 before:mx-auto before:block before:size-3.5 before:rounded-sm ${look} ${props.chosen ? 'bg-accent/15' : ''}`}
      style={colour ? ({ '--square': colour } as CSSProperties) : undefined}
      onClick={props.onChoose}
      title={title}
    />
  );
}
