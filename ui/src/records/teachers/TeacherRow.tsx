import type { Teacher } from '../../lib/documentTypes';
import { RowButtons } from '../shared/RowButtons';
import { noSubjectAssigned } from '../shared/texts';
import { differenceText, loadDifference } from './teacherLoad';

interface TeacherRowProps {
  teacher: Teacher;
  subjectNames: string;
  assigned: number;
  onOpen: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

export function TeacherRow({ teacher, subjectNames, assigned, onOpen, onEdit, onDelete }: TeacherRowProps) {
  const difference = differenceText(loadDifference(assigned, teacher));
  return (
    <li className="flex items-center gap-4 px-5 py-3 hover:bg-surface-2/60">
      <span className="inline-flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-accent/10 text-sm font-bold text-accent">
        {[...teacher.short_name].slice(0, 2).join('').toUpperCase()}
      </span>
      <div className="min-w-0 flex-1">
        <div className="flex items-baseline gap-2">
          <span className="truncate font-medium text-primary">{teacher.name}</span>
          {teacher.matricule && <span className="shrink-0 text-xs text-muted">{teacher.matricule}</span>}
        </div>
        <div className="truncate text-sm text-secondary">{subjectNames || noSubjectAssigned}</div>
      </div>
      <div className="shrink-0 text-right text-sm">
        <div className="text-primary">
          {`${assigned}h assignée${assigned > 1 ? 's' : ''}`}
          {teacher.official_hours !== null && (
            <span className="text-muted">{` / ${teacher.official_hours}h officielles`}</span>
          )}
        </div>
        {difference && (
          <div className={`text-xs font-semibold ${difference.over ? 'text-critical' : 'text-warning'}`}>
            {difference.text}
          </div>
        )}
      </div>
      <RowButtons onOpen={onOpen} onEdit={onEdit} onDelete={onDelete} />
    </li>
  );
}
