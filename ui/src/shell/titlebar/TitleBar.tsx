import type { MouseEvent } from 'react';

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

/** The top bar is also the window's title bar: it drags the window and maximises it on a double click. */
export function TitleBar({ page, onOpenTeacher, onOpenClass, onOpenRoom, onOpenSubjects }: TitleBarProps) {
  const item = navigationItem(page);
  const Icon = item.icon;
  return (
    <header
      data-drag-region
      className="flex h-20 shrink-0 items-center gap-2 border-b border-line bg-surface-1 px-3 select-none @3xl:gap-3 @3xl:px-5"
      onMouseDown={(event) => {
        if (event.button === 0 && event.detail === 1 && onDragSurface(event)) {
          void windowControls.startDragging().catch(ignore);
        }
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
