import { type MouseEvent, useRef } from 'react';

import { windowControls } from '../../lib/host/window';
import { GlobalSearch } from '../search/GlobalSearch';
import { HelpCentre } from '../help/HelpCentre';
import { navigationItem } from '../navigation';
import { SchoolYearSwitcher } from '../schoolYear/SchoolYearSwitcher';
import { ThemeToggle } from './ThemeToggle';
import { TitleBarButtons } from './TitleBarButtons';
import { UndoRedoButtons } from './UndoRedoButtons';

interface TitleBarProps {
  page: string;
  onOpenTeacher: (id: string) => void;
  onOpenClass: (id: string) => void;
  onOpenRoom: (id: string) => void;
  onOpenSubjects: () => void;
}

const ignore = () => {};

/** The bar's own surface and the free space beside the title, not the controls on it. */
function onDragSurface(event: MouseEvent<HTMLElement>): boolean {
  return event.target instanceof HTMLElement && event.target.dataset.dragRegion !== undefined;
}

/** How far the pointer goes, button held, before the window follows it (CSS pixels). */
const dragThreshold = 4;

/**
 * Moves the window once the pointer has moved a few pixels with the button held, not at the
 * press: the window manager takes the pointer for the whole move, so a move started at the press
 * would swallow the second click of a double click (which maximises or restores the window).
 */
function useWindowDrag() {
  const stop = useRef<(() => void) | null>(null);
  const press = (event: MouseEvent<HTMLElement>) => {
    stop.current?.();
    const from = { x: event.screenX, y: event.screenY };
    // Until the button goes up: the host starts no move once it is released.
    const onMove = (move: globalThis.MouseEvent) => {
      if (Math.hypot(move.screenX - from.x, move.screenY - from.y) < dragThreshold) return;
      end();
      void windowControls.startDragging().catch(ignore);
    };
    const end = () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', end);
      stop.current = null;
    };
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', end);
    stop.current = end;
  };
  return { press };
}

/** The top bar is also the window's title bar: it drags the window and maximises it on a double click. */
export function TitleBar({ page, onOpenTeacher, onOpenClass, onOpenRoom, onOpenSubjects }: TitleBarProps) {
  const drag = useWindowDrag();
  const item = navigationItem(page);
  const Icon = item.icon;
  return (
    <header
      data-drag-region
      className="flex h-20 shrink-0 items-center gap-2 border-b border-line bg-surface-1 px-3 select-none @3xl:gap-3 @3xl:px-5"
      onMouseDown={(event) => {
        // Any press may become a move, the second of a double click too: only moving starts it.
        if (event.button === 0 && onDragSurface(event)) drag.press(event);
      }}
      onDoubleClick={(event) => {
        if (onDragSurface(event)) void windowControls.toggleMaximize().catch(ignore);
      }}
    >
      <span
        className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg"
        style={{ color: item.color, backgroundColor: `${item.color}1a` }}
      >
        <Icon size={18} aria-hidden="true" />
      </span>
      <div data-drag-region className="flex min-w-0 flex-1 items-center self-stretch">
        <h2 className="truncate text-lg font-semibold text-primary">{item.label}</h2>
      </div>
      <GlobalSearch
        onOpenTeacher={onOpenTeacher}
        onOpenClass={onOpenClass}
        onOpenRoom={onOpenRoom}
        onOpenSubjects={onOpenSubjects}
      />
      <HelpCentre />
      <ThemeToggle />
      <UndoRedoButtons />
      <SchoolYearSwitcher />
      <TitleBarButtons />
    </header>
  );
}
