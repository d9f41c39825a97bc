import { type KeyboardEvent, memo } from 'react';

import { cellKey } from './gridTables';
import type { GridHandlers } from './useGridHandlers';

interface GridCellProps {
  day: number;
  period: number;
  busy: boolean;
  reason: string | undefined;
  dragOver: boolean;
  /** Present while a session is dragged or chosen: whether the backend lets it start here. */
  allowed: boolean | null;
  placing: boolean;
  handlers: GridHandlers;
}

const hatched =
  'bg-[repeating-linear-gradient(45deg,transparent_0_6px,rgba(100,116,139,0.28)_6px_8px)] bg-surface-2';

/**
 * One free, busy or forbidden cell of the week, shaded by the backend's answer during a drag.
 * Memoised: a pointer crossing the grid redraws the two cells it leaves and enters.
 */
export const GridCell = memo(function GridCell(props: GridCellProps) {
  const { day, period, busy, reason, dragOver, allowed, placing, handlers } = props;
  const key = cellKey(day, period);
  const place = () => handlers.placeChosen(day, period);
  const look = dragOver
    ? 'bg-accent/35'
    : allowed === true
      ? 'bg-green-500/25 dark:bg-green-400/20'
      : allowed === false
        ? 'bg-red-500/20 dark:bg-red-400/20'
        : reason !== undefined && !busy
          ? hatched
          : '';
  const title =
    allowed === true
      ? placing
        ? 'Cliquez pour placer le cours ici'
        : 'Créneau libre'
      : allowed === false
        ? 'Créneau déjà occupé ou interdit'
        : reason !== undefined && !busy
          ? `Indisponible — ${reason}`
          : busy
            ? undefined
            : 'Créneau libre';
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (placing && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      place();
    }
  };
  return (
    <div
      data-cell={key}
      data-shade={allowed === null ? undefined : allowed ? 'allowed' : 'refused'}
      role={placing ? 'button' : undefined}
      tabIndex={0}
      title={title}
      className={`flex items-center justify-center border-t border-l border-gridline text-xs ${look} ${placing ? 'cursor-pointer' : ''}`}
      style={{ gridRow: period + 2, gridColumn: day + 2 }}
      onClick={placing ? place : undefined}
      onKeyDown={onKeyDown}
      onDragOver={(event) => handlers.overCell(event, key)}
      onDragLeave={() => handlers.leaveCell(key)}
      onDrop={(event) => handlers.drop(event, day, period)}
    >
      {!busy &&
        allowed === null &&
        (reason !== undefined ? (
          <span className="text-muted">Indisponible</span>
        ) : (
          <span className="text-good">Libre</span>
        ))}
    </div>
  );
});
