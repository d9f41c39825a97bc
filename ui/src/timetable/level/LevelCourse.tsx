import type { CSSProperties } from 'react';

import { contrastTextColor } from '../../documents/colors';
import type { TimetableCell } from '../../documents/types';

/**
 * One course of a level's week, in its class's column: class, subject (its short name, the column
 * being narrow; the whole name in the tooltip), teachers.
 */
export function LevelCourse({
  cell,
  shortTitle,
  style,
}: {
  cell: TimetableCell;
  shortTitle: string;
  style: CSSProperties;
}) {
  const colour = cell.color ?? '#999';
  return (
    <div
      data-level-course=""
      title={`${cell.className ?? ''} — ${cell.title}${cell.subtitle ? ` — ${cell.subtitle}` : ''}`}
      className="z-10 m-px flex min-w-0 flex-col overflow-hidden rounded px-1 py-0.5 text-[10px] leading-tight"
      // Its texts do not widen the column (they are cut, whole in the tooltip): the class's name
      // above it does.
      style={{ ...style, contain: 'inline-size', backgroundColor: colour, color: contrastTextColor(colour) }}
    >
      <span className="truncate font-bold">{cell.className}</span>
      <span className="truncate font-semibold">{shortTitle}</span>
      {cell.subtitle && <span className="truncate opacity-90">{cell.subtitle}</span>}
    </div>
  );
}
