import { type RefObject, useEffect, useRef, useState } from 'react';

import { cellKey, type EntityKind, type NamedEntity } from '../grid/gridTables';
import { rowSquares, type SquareSources } from './finderSquares';
import { freeHours } from './finderTables';
import { FinderSquare } from './FinderSquare';

interface FinderRowProps {
  /** Drawn whole at once rather than when near the view. */
  eager: boolean;
  /** The table's scrolling box, against which a later row's nearness is measured. */
  scroller: RefObject<HTMLElement | null>;
  sources: SquareSources;
  /** The squares' grid columns: the table's own column widths, so that they line up. */
  gridColumns: string;
  entity: NamedEntity;
  onChoose: (slot: { day: number; period: number }) => void;
  onOpen: (kind: EntityKind, id: string) => void;
}

/**
 * Whether the row has come near the visible part of the table. A large school's table holds
 * thousands of squares, most of them below the fold: the rows in view are drawn at once, and a
 * later row draws its squares as scrolling brings it within a couple of rows of view.
 */
function useNearView(eager: boolean, scroller: RefObject<HTMLElement | null>) {
  const row = useRef<HTMLTableRowElement>(null);
  const [near, setNear] = useState(() => eager || typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    const element = row.current;
    if (near || element === null) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { root: scroller.current, rootMargin: '40px 0px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [near, scroller]);
  return { row, near };
}

/** One teacher, class or room across the week's periods, with its free hours. */
export function FinderRow(props: FinderRowProps) {
  const { sources, entity } = props;
  const { kind, tables, columns } = sources;
  const { row, near } = useNearView(props.eager, props.scroller);
  return (
    <tr ref={row} className="border-t border-gridline">
      <td className="sticky left-0 truncate bg-surface-1 px-2 py-0">
        <button
          type="button"
          title="Ouvrir son emploi du temps"
          className="text-left text-primary hover:text-accent hover:underline"
          onClick={() => props.onOpen(kind, entity.id)}
        >
          {entity.name}
        </button>
      </td>
      <td colSpan={sources.columns.length} className="h-4.5 p-0">
        {near && (
          <div className="grid" style={{ gridTemplateColumns: props.gridColumns }}>
            {rowSquares(sources, entity.id).map((square) => (
              <FinderSquare
                key={cellKey(square.day, square.period)}
                square={square}
                onChoose={() => props.onChoose({ day: square.day, period: square.period })}
              />
            ))}
          </div>
        )}
      </td>
      <td className="px-2 text-right text-secondary">{`${freeHours(tables, entity.id, columns)} h`}</td>
    </tr>
  );
}
