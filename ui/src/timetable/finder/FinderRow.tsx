import { useEffect, useRef, useState } from 'react';

import type { Activity, Institution } from '../../lib/documentTypes';
import { cellKey, type EntityKind, type NamedEntity } from '../grid/gridTables';
import type { Lookups } from '../grid/sessionText';
import { type FinderColumn, freeHours, type KindTables } from './finderTables';
import { FinderSquare } from './FinderSquare';

/**
 * The rows drawn whole as the finder opens: about what a dialog shows on a common screen, so the
 * first painted frame holds every square in view.
 */
export const rowsDrawnAtOnce = 40;

interface FinderRowProps {
  /** Drawn whole at once rather than when near the view. */
  eager: boolean;
  project: Institution;
  lookups: Lookups;
  activities: Map<string, Activity>;
  kind: EntityKind;
  tables: KindTables;
  entity: NamedEntity;
  columns: readonly FinderColumn[];
  slot: { day: number; period: number } | null;
  onChoose: (slot: { day: number; period: number }) => void;
  onOpen: (kind: EntityKind, id: string) => void;
}

/**
 * Whether the row has come near the visible part of the page. A large school's table holds
 * thousands of squares, most of them below the dialog's fold: the first rows are drawn at once,
 * and a later row draws its squares once it comes within a few rows of view.
 */
function useNearView(eager: boolean) {
  const row = useRef<HTMLTableRowElement>(null);
  const [near, setNear] = useState(() => eager || typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    const element = row.current;
    if (near || element === null) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { root: scrollingAncestor(element), rootMargin: '240px 0px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [near]);
  return { row, near };
}

/** The nearest ancestor that scrolls vertically (the dialog's body); null for the viewport. */
function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent !== null; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if ((overflowY === 'auto' || overflowY === 'scroll') && parent.scrollHeight > parent.clientHeight) {
      return parent;
    }
  }
  return null;
}

/** One teacher, class or room across the week's periods, with its free hours. */
export function FinderRow(props: FinderRowProps) {
  const { kind, tables, entity, columns, slot } = props;
  const { row, near } = useNearView(props.eager);
  return (
    <tr ref={row} className="border-t border-gridline">
      <td className="sticky left-0 bg-surface-1 px-2 py-0.5">
        <button
          type="button"
          title="Ouvrir son emploi du temps"
          className="text-left text-primary hover:text-accent hover:underline"
          onClick={() => props.onOpen(kind, entity.id)}
        >
          {entity.name}
        </button>
      </td>
      {near ? (
        columns.map((column) => (
          <FinderSquare
            key={cellKey(column.day, column.period)}
            project={props.project}
            lookups={props.lookups}
            activities={props.activities}
            kind={kind}
            tables={tables}
            entityId={entity.id}
            column={column}
            chosen={slot?.day === column.day && slot.period === column.period}
            onChoose={() => props.onChoose({ day: column.day, period: column.period })}
          />
        ))
      ) : (
        <td colSpan={columns.length} className="h-4.5 p-0" />
      )}
      <td className="px-2 text-right text-secondary">{`${freeHours(tables, entity.id, columns)} h`}</td>
    </tr>
  );
}
