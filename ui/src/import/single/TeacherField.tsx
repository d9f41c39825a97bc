import { teacherChoiceLabel } from '../../lib/namesakes';
import type { Institution } from '../../lib/documentTypes';
import type { MappedSession } from '../matching/gridMapping';

const fieldClass =
  'w-full rounded-md border border-line bg-surface-1 px-2 py-1 text-sm text-primary outline-none focus:border-accent';

/** The choice that keeps the name as typed: a teacher the import creates, or one matched by name. */
const typed = '';

/**
 * A row's teacher in edit: one of the project's teachers, each shown with its subjects and
 * classes so that namesakes are told apart, or a name typed freely (a teacher to create).
 */
export function TeacherField({
  project,
  copy,
  onChange,
}: {
  project: Institution;
  copy: MappedSession;
  onChange: (copy: MappedSession) => void;
}) {
  const chosen = copy.teacherId ?? typed;
  const teachers = [...project.teachers].sort((a, b) => a.name.localeCompare(b.name, 'fr'));
  return (
    <div className="space-y-1">
      <select
        aria-label="Enseignant du projet"
        className={fieldClass}
        value={chosen}
        onChange={(event) => {
          const teacher = project.teachers.find((t) => t.id === event.target.value);
          const { teacherId: _former, namesakeIds: _asked, ...rest } = copy;
          onChange(teacher ? { ...rest, teacherName: teacher.name, teacherId: teacher.id } : rest);
        }}
      >
        <option value={typed}>Nom saisi ci-dessous</option>
        {teachers.map((teacher) => (
          <option key={teacher.id} value={teacher.id}>
            {teacherChoiceLabel(teacher, project)}
          </option>
        ))}
      </select>
      {chosen === typed && (
        <input
          aria-label="Enseignant"
          className={fieldClass}
          value={copy.teacherName}
          onChange={(event) => {
            const { teacherId: _former, ...rest } = copy;
            onChange({ ...rest, teacherName: event.target.value });
          }}
        />
      )}
    </div>
  );
}
