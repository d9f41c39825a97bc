import { useCallback, useEffect, useRef, type RefObject } from 'react';

const edgeZonePx = 90;

/**
 * Scrolls the grid's box while a drag lingers near its top or bottom edge: once per animation
 * frame, faster the closer the pointer, until the pointer leaves the edge zones.
 */
export function useAutoScroll(box: RefObject<HTMLElement | null>) {
  const pointerY = useRef(0);
  const frame = useRef<number | null>(null);

  const stop = useCallback(() => {
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
  }, []);

  const step = useCallback(() => {
    const element = box.current;
    if (!element) {
      frame.current = null;
      return;
    }
    const { top, bottom } = element.getBoundingClientRect();
    const fromTop = edgeZonePx - (pointerY.current - top);
    const fromBottom = edgeZonePx - (bottom - pointerY.current);
    if (fromTop > 0 && element.scrollTop > 0) {
      element.scrollTop -= 6 + 0.15 * fromTop;
    } else if (fromBottom > 0) {
      element.scrollTop += 6 + 0.15 * fromBottom;
    } else {
      frame.current = null;
      return;
    }
    frame.current = requestAnimationFrame(step);
  }, [box]);

  const feed = useCallback(
    (clientY: number) => {
      pointerY.current = clientY;
      if (frame.current === null) frame.current = requestAnimationFrame(step);
    },
    [step],
  );

  useEffect(() => stop, [stop]);
  return { feed, stop };
}
