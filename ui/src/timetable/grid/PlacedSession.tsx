import { memo } from 'react';

import type { Institution } from '../../lib/documentTypes';
import type { DraggedBlock } from './dragData';
import { activityColour, blockKey, type EntityKind, type SinglePlacement } from './gridTables';
import { SessionBlock } from './SessionBlock';
import { sessionLines, type Lookups } from './sessionText';
import type { GridHandlers } from './useGridHandlers';

interface PlacedSessionProps {
  project: Institution;
  lookups: Lookups;
  kind: EntityKind;
  session: SinglePlacement;
  gridRow: string;
  /** The lock state shown while a toggle is in flight; undefined when none is. */
  pending: boolean | undefined;
  handlers: GridHandlers;
}

/**
 * One single session of the grid. Memoised on its own data and the grid's stable handlers, so a
 * drag's shading or a pointer crossing cells redraws the cells and not every session.
 */
export const PlacedSession = memo(function PlacedSession(props: PlacedSessionProps) {
  const { project, lookups, kind, session, pending, handlers } = props;
  const { placement, activity, duration } = session;
  const block: DraggedBlock = { activityId: activity.id, blockIndex: placement.block_index };
  const locked = pending ?? activity.blocks[placement.block_index]?.locked_slot != null;
  const { day, period } = placement.start;
  const toggle = () => handlers.toggleLock(block, locked, placement.start);
  return (
    <SessionBlock
      blockKey={blockKey(block.activityId, block.blockIndex)}
      lines={sessionLines(project, lookups, kind, activity, placement, duration)}
      colour={activityColour(project, activity, kind)}
      gridRow={props.gridRow}
      gridColumn={day + 2}
      locked={locked}
      toggling={pending !== undefined}
      onToggle={toggle}
      onClickToggle={() => {
        if (handlers.clickedWithoutDrag()) toggle();
      }}
      onUnlock={() => handlers.toggleLock(block, true, placement.start)}
      onRemove={() => handlers.unplace(block)}
      onPress={handlers.press}
      onDragStart={(event) => handlers.dragStart(event, block)}
      onDragEnd={(event) => {
        if (handlers.dragEnd(event)) toggle();
      }}
      onDragOver={handlers.overSession}
      onDrop={(event) => handlers.drop(event, day, period, block)}
    />
  );
});
