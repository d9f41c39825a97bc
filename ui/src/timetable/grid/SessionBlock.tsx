import { Lock, X } from 'lucide-react';
import type { DragEvent, KeyboardEvent } from 'react';

import { contrastTextColor } from '../../documents/colors';
import { removeTitle, unlockButtonTitle } from './texts';

interface SessionBlockProps {
  /** "activityId-blockIndex", for tools that look for one session. */
  blockKey: string;
  lines: string[];
  colour: string;
  gridRow: string;
  gridColumn: number;
  locked: boolean;
  toggling: boolean;
  onToggle: () => void;
  /** A pointer click: the grid ignores one that ends a drag. */
  onClickToggle: () => void;
  onUnlock: () => void;
  onRemove: () => void;
  onPress: (x: number, y: number) => void;
  onDragStart: (event: DragEvent<HTMLDivElement>) => void;
  onDragEnd: (event: DragEvent<HTMLDivElement>) => void;
  onDragOver: (event: DragEvent<HTMLDivElement>) => void;
  onDrop: (event: DragEvent<HTMLDivElement>) => void;
}

/** One placed session of the entity: dragged to move, clicked to lock or unlock. */
export function SessionBlock(props: SessionBlockProps) {
  const { lines, colour, locked, toggling } = props;
  const text = contrastTextColor(colour);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      props.onToggle();
    }
  };
  return (
    <div
      role="button"
      tabIndex={0}
      draggable
      data-session={props.blockKey}
      title={
        locked
          ? 'Verrouillé — cliquez pour déverrouiller (le générateur pourra le repositionner)'
          : 'Cliquez pour verrouiller ce cours sur ce créneau (le générateur ne le déplacera plus)'
      }
      aria-pressed={locked}
      className={`group relative z-10 m-0.5 flex cursor-grab flex-col overflow-hidden rounded-md px-2 py-1 text-xs leading-tight shadow-sm focus-visible:outline-2 focus-visible:outline-offset-1 focus-visible:outline-accent ${locked ? 'ring-2 ring-inset ring-black/30' : ''}`}
      style={{
        gridRow: props.gridRow,
        gridColumn: props.gridColumn,
        backgroundColor: colour,
        color: text,
        opacity: toggling ? 0.55 : 1,
      }}
      onMouseDown={(event) => props.onPress(event.clientX, event.clientY)}
      onClick={props.onClickToggle}
      onKeyDown={onKeyDown}
      onDragStart={props.onDragStart}
      onDragEnd={props.onDragEnd}
      onDragOver={props.onDragOver}
      onDrop={props.onDrop}
    >
      {lines.map((line, index) => (
        // The lock stands in the first line's corner: that line stops short of it.
        <span
          key={index}
          className={`truncate ${index === 0 ? 'font-semibold' : 'opacity-90'} ${index === 0 && locked ? 'mr-3' : ''}`}
        >
          {line}
        </span>
      ))}
      {/* The lock keeps the corner; the remove button, shown on hover, stands before it. */}
      <div className="absolute top-0.5 right-0.5 flex gap-0.5">
        <button
          type="button"
          title={removeTitle}
          aria-label="Retirer ce cours de la grille"
          className="rounded bg-black/20 p-0.5 opacity-0 group-hover:opacity-100 focus-visible:opacity-100"
          onClick={(event) => {
            event.stopPropagation();
            props.onRemove();
          }}
        >
          <X size={11} aria-hidden="true" />
        </button>
        {locked && (
          <button
            type="button"
            title={unlockButtonTitle}
            aria-label="Déverrouiller ce cours"
            className="rounded bg-black/20 p-0.5"
            onClick={(event) => {
              event.stopPropagation();
              props.onUnlock();
            }}
          >
            <Lock size={11} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}
