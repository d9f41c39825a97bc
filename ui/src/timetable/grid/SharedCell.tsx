import { X } from 'lucide-react';

import { contrastTextColor } from '../../documents/colors';
import type { EntityKind, SharedPart } from './gridTables';
import { removeTitle } from './texts';

interface SharedCellProps {
  parts: SharedPart[];
  kind: EntityKind;
  gridRow: string;
  gridColumn: number;
  onRemove: (part: SharedPart) => void;
}

/** Sessions starting together: side by side, each removable, none dragged or locked here. */
export function SharedCell({ parts, kind, gridRow, gridColumn, onRemove }: SharedCellProps) {
  return (
    <div
      className="relative z-10 m-0.5 flex gap-0.5 overflow-hidden rounded-md"
      style={{ gridRow, gridColumn }}
    >
      {parts.map((part) => {
        const showClasses = kind !== 'class' && part.classNames !== '';
        const tooltip =
          part.subjectName +
          (part.teacherNames !== '' ? ` — ${part.teacherNames}` : '') +
          (showClasses ? ` (${part.classNames})` : '');
        return (
          <div
            key={`${part.activityId}-${part.blockIndex}`}
            title={tooltip}
            className="group relative flex min-w-0 flex-1 flex-col overflow-hidden px-1.5 py-1 text-[11px] leading-tight"
            style={{ backgroundColor: part.colour, color: contrastTextColor(part.colour) }}
          >
            <span className="truncate font-semibold">{part.subjectName}</span>
            {kind !== 'class' && <span className="truncate">{part.classNames}</span>}
            <span className="truncate">{part.teacherNames}</span>
            {part.roomName !== null && <span className="truncate">{part.roomName}</span>}
            <button
              type="button"
              title={removeTitle}
              aria-label="Retirer ce cours de la grille"
              className="absolute top-0.5 right-0.5 rounded bg-black/20 p-0.5 opacity-0 group-hover:opacity-100 focus-visible:opacity-100"
              onClick={() => onRemove(part)}
            >
              <X size={11} aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
