/** Where a drop-down list floats, in window coordinates (fixed placement). */
export interface ListPlacement {
  left: number;
  minWidth: number;
  top?: number;
  bottom?: number;
}

const gap = 4;
const roomNeeded = 256;

/** Below the field, unless there is little room below and more above. */
export function listPlacement(
  field: Pick<DOMRect, 'top' | 'bottom' | 'left' | 'width'>,
  windowHeight: number,
): ListPlacement {
  const below = windowHeight - field.bottom;
  const above = field.top;
  const base = { left: field.left, minWidth: field.width };
  if (below < roomNeeded && above > below) return { ...base, bottom: windowHeight - field.top + gap };
  return { ...base, top: field.bottom + gap };
}
