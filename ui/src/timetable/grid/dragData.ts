/** The one item a dragged session carries. */
export const dragMimeType = 'application/json';

export interface DraggedBlock {
  activityId: string;
  blockIndex: number;
}

export function dragText(block: DraggedBlock): string {
  return JSON.stringify({ activityId: block.activityId, blockIndex: block.blockIndex });
}

/**
 * The session a drop carries, or null when the data came from elsewhere (a file, a text from
 * another window, another shape): such a drop must do nothing.
 */
export function parseDragText(text: string): DraggedBlock | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const { activityId, blockIndex } = value as Record<string, unknown>;
  if (typeof activityId !== 'string') return null;
  if (typeof blockIndex !== 'number' || !Number.isInteger(blockIndex) || blockIndex < 0) return null;
  return { activityId, blockIndex };
}

/** Pointer travel under which a drag of a placed session counts as a click. */
export const clickThresholdPx = 6;

export function isClickLike(from: { x: number; y: number }, to: { x: number; y: number }): boolean {
  return Math.hypot(to.x - from.x, to.y - from.y) < clickThresholdPx;
}
