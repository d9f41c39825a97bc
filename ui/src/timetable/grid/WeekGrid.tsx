import { useEffect, useRef, type RefObject } from 'react';

import type { Institution } from '../../lib/documentTypes';
import { GridCell } from './GridCell';
import {
  blockKey,
  type BusyTable,
  cellKey,
  type DrawnSession,
  type EntityKind,
  type UnavailabilityTable,
} from './gridTables';
import { PlacedSession } from './PlacedSession';
import type { Lookups } from './sessionText';
import { SharedCell } from './SharedCell';
import { breakStrip } from './texts';
import type { useGridDrag } from './useGridDrag';
import type { GridEditing } from './useGridEditing';
import { useGridHandlers } from './useGridHandlers';

export interface Highlight {
  day: number;
  period: number;
  duration: number;
}

interface WeekGridProps {
  project: Institution;
  lookups: Lookups;
  kind: EntityKind;
  entityId: string;
  busy: BusyTable;
  unavailable: UnavailabilityTable;
  sessions: DrawnSession[];
  editing: GridEditing;
  drag: ReturnType<typeof useGridDrag>;
  highlight: Highlight | null;
  scrollBox: RefObject<HTMLDivElement | null>;
}

/** The week of one entity: days across, periods down, its sessions drawn over their cells. */
export function WeekGrid(props: WeekGridProps) {
  const { project, lookups, kind, entityId, editing, drag, highlight } = props;
  const { days, periods } = project.time_grid;
  const busyCells = props.busy.get(entityId);
  const reasons = props.unavailable.get(entityId);
  const ring = useRef<HTMLDivElement>(null);
  const handlers = useGridHandlers(editing, drag);
  const lastRow = periods.length + 2;
  const rowsOf = (start: number, duration: number) =>
    `${start + 2} / ${Math.min(start + 2 + Math.max(1, duration), lastRow)}`;
  const highlightShown =
    highlight !== null &&
    highlight.day >= 0 &&
    highlight.day < days.length &&
    highlight.period >= 0 &&
    highlight.period < periods.length;

  useEffect(() => {
    ring.current?.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
  }, [highlight?.day, highlight?.period, highlight?.duration]);

  return (
    <div
      ref={props.scrollBox}
      className="max-h-[70vh] overflow-auto rounded-lg border border-line bg-surface-1"
    >
      <div
        className="grid"
        style={{
          // A narrow label column leaves the six days room at 1280 pixels; a named break's label
          // ("13h-15h (Pause déjeuner)") wraps, and its short row grows to hold it.
          gridTemplateColumns: `7.5rem repeat(${days.length}, minmax(8rem, 1fr))`,
          gridTemplateRows: `auto ${periods.map((p) => (p.is_break ? 'minmax(1.5rem, auto)' : '4.25rem')).join(' ')}`,
        }}
      >
        <div className="sticky top-0 left-0 z-30 bg-surface-2" style={{ gridRow: 1, gridColumn: 1 }} />
        {days.map((day, index) => (
          <div
            key={index}
            className="sticky top-0 z-20 border-l border-gridline bg-surface-2 px-2 py-2 text-center text-sm font-semibold text-primary"
            style={{ gridRow: 1, gridColumn: index + 2 }}
          >
            {day}
          </div>
        ))}
        {periods.map((period, index) => (
          <div
            key={`label-${index}`}
            className="sticky left-0 z-20 flex items-center border-t border-gridline bg-surface-2 px-2 py-0.5 text-xs text-secondary"
            style={{ gridRow: index + 2, gridColumn: 1 }}
          >
            {period.label}
          </div>
        ))}
        {periods.map((period, index) =>
          period.is_break ? (
            <div
              key={`break-${index}`}
              className="flex items-center justify-center border-t border-gridline bg-surface-2 text-[11px] text-muted"
              style={{ gridRow: index + 2, gridColumn: `2 / ${days.length + 2}` }}
            >
              {breakStrip}
            </div>
          ) : (
            days.map((_, day) => {
              const key = cellKey(day, index);
              return (
                <GridCell
                  key={key}
                  day={day}
                  period={index}
                  busy={busyCells?.has(key) ?? false}
                  reason={reasons?.get(key)}
                  dragOver={drag.dragOver === key}
                  allowed={editing.availability === null ? null : editing.availability.has(key)}
                  placing={editing.chosen !== null}
                  handlers={handlers}
                />
              );
            })
          ),
        )}
        {props.sessions.map((session) => {
          if (session.type === 'shared') {
            return (
              <SharedCell
                key={cellKey(session.day, session.period)}
                parts={session.parts}
                kind={kind}
                gridRow={rowsOf(session.period, session.duration)}
                gridColumn={session.day + 2}
                onRemove={handlers.unplace}
              />
            );
          }
          const { placement, activity, duration } = session;
          return (
            <PlacedSession
              key={cellKey(placement.start.day, placement.start.period)}
              project={project}
              lookups={lookups}
              kind={kind}
              session={session}
              gridRow={rowsOf(placement.start.period, duration)}
              pending={editing.pendingToggles.get(blockKey(activity.id, placement.block_index))}
              handlers={handlers}
            />
          );
        })}
        {highlightShown && (
          <div
            ref={ring}
            role="img"
            aria-label="Créneau concerné par le problème"
            className="pointer-events-none z-20 m-0.5 animate-pulse rounded-md ring-4 ring-critical"
            style={{ gridRow: rowsOf(highlight.period, highlight.duration), gridColumn: highlight.day + 2 }}
          />
        )}
      </div>
    </div>
  );
}
