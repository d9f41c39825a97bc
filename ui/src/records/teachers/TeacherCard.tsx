import type { ReactNode } from 'react';

import type { Teacher } from '../../lib/documentTypes';
import { contrastTextColor } from '../../documents/colors';
import { paletteColor } from '../../documents/timetable/palette';
import { RowButtons } from '../shared/RowButtons';
import { loadDifference } from './teacherLoad';

interface TeacherCardProps {
  teacher: Teacher;
  teacherIds: readonly string[];
  assigned: number;
  /** The teacher's timetable exports. */
  exports?: ReactNode;
  onOpen: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

export function TeacherCard({
  teacher,
  teacherIds,
  assigned,
  exports,
  onOpen,
  onEdit,
  onDelete,
}: TeacherCardProps) {
  const colour = paletteColor(teacher.id, teacherIds);
  const difference = loadDifference(assigned, teacher);
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={(event) => event.key === 'Enter' && onOpen()}
      className="flex cursor-pointer flex-col gap-3 rounded-xl border border-line bg-surface-1 p-4 transition-colors hover:border-accent"
    >
      <div className="flex items-center gap-3">
        <span
          className="inline-flex h-11 w-11 shrink-0 items-center justify-center rounded-full text-sm font-bold"
          style={{ backgroundColor: colour, color: contrastTextColor(colour) }}
        >
          {[...teacher.short_name].slice(0, 2).join('').toUpperCase()}
        </span>
        <div className="min-w-0">
          <div className="truncate font-semibold text-primary">{teacher.name}</div>
          {teacher.matricule && <div className="truncate text-xs text-muted">{teacher.matricule}</div>}
        </div>
      </div>
      <div className="text-sm text-secondary">
        {`${assigned}h`}
        {teacher.official_hours !== null && `/${teacher.official_hours}h`}
        {difference !== null && difference !== 0 && (
          <span className={`font-semibold ${difference > 0 ? 'text-critical' : 'text-warning'}`}>
            {` ${difference > 0 ? '+' : ''}${difference}`}
          </span>
        )}
      </div>
      <div className="flex items-center justify-between gap-2" onClick={(event) => event.stopPropagation()}>
        <div className="flex items-center gap-1">{exports}</div>
        <RowButtons onEdit={onEdit} onDelete={onDelete} />
      </div>
    </div>
  );
}
