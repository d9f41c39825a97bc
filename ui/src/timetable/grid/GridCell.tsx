import type { DragEvent, KeyboardEvent } from 'react';

interface GridCellProps {
  day: number;
  period: number;
  busy: boolean;
  reason: string | undefined;
  dragOver: boolean;
  /** Present while a session is dragged or chosen: whether the backend lets it start here. */
  allowed: boolean | null;
  placing: boolean;
  onPlace: () => void;
  onDragOver: (event: DragEvent<HTMLDivElement>) => void;
  onDragLeave: () => void;
  onDrop: (event: DragEvent<HTMLDivElement>) => void;
}

const hatched =
  'bg-[repeating-linear-gradient(45deg,transparent_0_6px,rgba(100,116,139,0.28)_6px_8px)] bg-surface-2';

/** One free, busy or forbidden cell of the week, shaded by the backend's answer during a drag. */
export function GridCell(props: GridCellProps) {
  const { busy, reason, dragOver, allowed, placing } = props;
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
      props.onPlace();
    }
  };
  return (
    <div
      data-cell={`${props.day}-${props.period}`}
      data-shade={allowed === null ? undefined : allowed ? 'allowed' : 'refused'}
      role={placing ? 'button' : undefined}
      tabIndex={0}
      title={title}
      className={`flex items-center justify-center border-t border-l border-gridline text-xs ${look} ${placing ? 'cursor-pointer' : ''}`}
      style={{ gridRow: props.period + 2, gridColumn: props.day + 2 }}
      onClick={placing ? props.onPlace : undefined}
      onKeyDown={onKeyDown}
      onDragOver={props.onDragOver}
      onDragLeave={props.onDragLeave}
      onDrop={props.onDrop}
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
}
