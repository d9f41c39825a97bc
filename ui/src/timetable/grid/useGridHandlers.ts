import { type DragEvent, useLayoutEffect, useMemo, useRef } from 'react';

import type { DraggedBlock } from './dragData';
import type { useGridDrag } from './useGridDrag';
import type { GridEditing } from './useGridEditing';

type GridDrag = ReturnType<typeof useGridDrag>;

/**
 * The grid's actions as functions that never change, each calling the latest editing and drag
 * state. Cells and sessions can then be memoised: a new availability or a pointer crossing a
 * cell no longer hands every one of them new callbacks.
 */
export function useGridHandlers(editing: GridEditing, drag: GridDrag) {
  const latest = useRef({ editing, drag });
  useLayoutEffect(() => {
    latest.current = { editing, drag };
  });
  return useMemo(
    () => ({
      toggleLock: (block: DraggedBlock, locked: boolean, start: { day: number; period: number }) =>
        void latest.current.editing.toggleLock(block, locked, start),
      unplace: (block: DraggedBlock) => void latest.current.editing.unplace(block),
      placeChosen: (day: number, period: number) => latest.current.editing.placeChosen(day, period),
      press: (x: number, y: number) => latest.current.drag.press(x, y),
      clickedWithoutDrag: () => latest.current.drag.clickedWithoutDrag(),
      dragStart: (event: DragEvent<HTMLElement>, block: DraggedBlock) => latest.current.drag.start(event, block),
      dragEnd: (event: DragEvent<HTMLElement>) => latest.current.drag.end(event),
      overSession: (event: DragEvent<HTMLElement>) => latest.current.drag.overSession(event),
      overCell: (event: DragEvent<HTMLElement>, key: string) => latest.current.drag.overCell(event, key),
      leaveCell: (key: string) => latest.current.drag.leaveCell(key),
      drop: (event: DragEvent<HTMLElement>, day: number, period: number, self?: DraggedBlock) =>
        latest.current.drag.drop(event, day, period, self),
    }),
    [],
  );
}

export type GridHandlers = ReturnType<typeof useGridHandlers>;
