import type { DragEvent } from 'react';

import type { Institution } from '../../lib/documentTypes';
import type { DraggedBlock } from './dragData';
import { activityColour, type EntityKind, type UnplacedSession } from './gridTables';
import { chipDetail, type Lookups } from './sessionText';

interface UnplacedStripProps {
  project: Institution;
  lookups: Lookups;
  kind: EntityKind;
  sessions: UnplacedSession[];
  chosen: DraggedBlock | null;
  onChoose: (session: UnplacedSession) => void;
  onDragStart: (event: DragEvent<HTMLButtonElement>, block: DraggedBlock) => void;
  onDragEnd: (event: DragEvent<HTMLButtonElement>) => void;
}

/** The entity's sessions without a cell: dragged onto one, or chosen then placed by a click. */
export function UnplacedStrip(props: UnplacedStripProps) {
  const { project, lookups, kind, sessions, chosen } = props;
  if (sessions.length === 0) return null;
  return (
    <div className="sticky top-0 z-30 rounded-lg border border-warning/40 bg-warning-bg p-3">
      <p className="mb-2 text-sm text-warning">
        {` Cours non placés (${sessions.length}) — glissez-les vers un créneau libre, ou cliquez sur un cours puis sur un créneau vert.`}
      </p>
      <div className="flex flex-wrap gap-2">
        {sessions.map((session) => {
          const { activity, blockIndex } = session;
          const colour = activityColour(project, activity, kind);
          const isChosen = chosen?.activityId === activity.id && chosen.blockIndex === blockIndex;
          const subject = lookups.subjects.get(activity.subject_id)?.name ?? '?';
          const detail = chipDetail(lookups, kind, activity);
          return (
            <button
              key={`${activity.id}-${blockIndex}`}
              type="button"
              draggable
              aria-pressed={isChosen}
              title="Glissez vers un créneau libre, ou cliquez puis cliquez sur un créneau vert"
              className={`flex items-center gap-1.5 rounded-md border px-2 py-1 text-xs text-primary ${isChosen ? 'border-solid ring-2 ring-accent' : 'border-dashed'}`}
              style={{ backgroundColor: `${colour}${isChosen ? '55' : '26'}`, borderColor: colour }}
              onClick={() => props.onChoose(session)}
              onDragStart={(event) => props.onDragStart(event, { activityId: activity.id, blockIndex })}
              onDragEnd={props.onDragEnd}
            >
              <span
                className="size-2.5 shrink-0 rounded-full"
                style={{ backgroundColor: colour }}
                aria-hidden="true"
              />
              <span>
                <strong>{subject}</strong>
                {detail !== '' && ` — ${detail}`}
                {` (${session.duration}h)`}
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
