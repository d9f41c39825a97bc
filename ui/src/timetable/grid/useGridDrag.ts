import { useCallback, useRef, useState, type DragEvent, type RefObject } from 'react';

import { type DraggedBlock, dragMimeType, dragText, isClickLike, parseDragText } from './dragData';
import type { GridEditing } from './useGridEditing';
import { useAutoScroll } from './useAutoScroll';

/** The drag and drop of sessions on one grid: what a gesture carries and where it lands. */
export function useGridDrag(editing: GridEditing, scrollBox: RefObject<HTMLElement | null>) {
  const [dragOver, setDragOver] = useState<string | null>(null);
  const pressedAt = useRef({ x: 0, y: 0 });
  // Some pointers report a click after a drag; a click after a drag began is no click.
  const draggedSincePress = useRef(false);
  const autoScroll = useAutoScroll(scrollBox);
  const { choose, askAvailability, clearAvailability, move } = editing;

  const start = useCallback(
    (event: DragEvent<HTMLElement>, block: DraggedBlock) => {
      draggedSincePress.current = true;
      choose(null);
      event.dataTransfer.setData(dragMimeType, dragText(block));
      event.dataTransfer.effectAllowed = 'move';
      void askAvailability(block);
    },
    [askAvailability, choose],
  );

  /** Ends any drag; tells whether the pointer barely moved, a gesture that counts as a click. */
  const end = useCallback(
    (event: DragEvent<HTMLElement>): boolean => {
      clearAvailability();
      autoScroll.stop();
      setDragOver(null);
      return isClickLike(pressedAt.current, { x: event.clientX, y: event.clientY });
    },
    [autoScroll, clearAvailability],
  );

  const overCell = useCallback(
    (event: DragEvent<HTMLElement>, key: string) => {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      setDragOver(key);
      autoScroll.feed(event.clientY);
    },
    [autoScroll],
  );

  const overSession = useCallback(
    (event: DragEvent<HTMLElement>) => {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      autoScroll.feed(event.clientY);
    },
    [autoScroll],
  );

  const leaveCell = useCallback(
    (key: string) => setDragOver((current) => (current === key ? null : current)),
    [],
  );

  /** A drop on a cell, or on a session (then `self` is that session, and a drop on itself does nothing). */
  const drop = useCallback(
    (event: DragEvent<HTMLElement>, day: number, period: number, self?: DraggedBlock) => {
      event.preventDefault();
      setDragOver(null);
      clearAvailability();
      autoScroll.stop();
      const block = parseDragText(event.dataTransfer.getData(dragMimeType));
      if (block === null) return;
      if (self && self.activityId === block.activityId && self.blockIndex === block.blockIndex) return;
      void move(block, day, period);
    },
    [autoScroll, clearAvailability, move],
  );

  const press = useCallback((x: number, y: number) => {
    pressedAt.current = { x, y };
    draggedSincePress.current = false;
  }, []);

  const clickedWithoutDrag = useCallback(() => !draggedSincePress.current, []);

  return { dragOver, start, end, overCell, overSession, leaveCell, drop, press, clickedWithoutDrag };
}
