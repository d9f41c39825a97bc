import { CheckboxField } from '../../kit/CheckboxField';
import { SelectField } from '../../kit/SelectField';
import type { Institution } from '../../lib/documentTypes';
import { unknownColour } from '../shared/texts';
import type { Lookups } from '../shared/lookups';
import {
  setsOffered,
  subjectsOffered,
  subjectsTaughtBy,
  teachersOffered,
  type ActivityForm,
} from './activityForm';

export interface SectionProps {
  form: ActivityForm;
  project: Institution;
  lookups: Lookups;
  creating: boolean;
  grouped: boolean;
}

function Heading({ title, note }: { title: string; note?: string | false }) {
  return (
    <div className="mb-2">
      <p className="text-sm font-medium text-secondary">{title}</p>
      {note && <p className="text-xs text-muted">{note}</p>}
    </div>
  );
}

// The lists may hold every teacher or class of the school: the entries scrolled out of the box
// are neither laid out nor painted, which keeps the editor quick to open.
const boxList =
  'grid max-h-44 grid-cols-1 gap-1.5 overflow-y-auto rounded-lg border border-line p-3 sm:grid-cols-2 [&>*]:[contain-intrinsic-size:auto_1.25rem] [&>*]:[content-visibility:auto]';

export function TeachersSection({
  form,
  project,
  lookups,
  onToggle,
}: SectionProps & { onToggle: (id: string) => void }) {
  const narrowed = form.start !== 'teacher' && form.subjectId !== null;
  return (
    <section>
      <Heading
        title="Enseignant(s)"
        note={narrowed && 'Liste limitée aux enseignants habilités pour cette matière.'}
      />
      <div className={boxList}>
        {teachersOffered(form, project).map((teacher) => {
          const subjects = teacher.subject_ids.flatMap((id) => lookups.subjectById.get(id) ?? []);
          const names = subjects.map((subject) => subject.name).join(', ');
          return (
            <CheckboxField
              key={teacher.id}
              title={subjects.length > 0 ? `${teacher.name} (${names})` : teacher.name}
              checked={form.teacherIds.includes(teacher.id)}
              onChange={() => onToggle(teacher.id)}
              label={
                <span className="truncate">
                  {teacher.name}
                  {subjects.length > 0 && ' — '}
                  {subjects.map((subject, index) => (
                    <span key={subject.id} style={{ color: subject.color ?? unknownColour }}>
                      {index > 0 && ', '}
                      {subject.name}
                    </span>
                  ))}
                </span>
              }
            />
          );
        })}
      </div>
    </section>
  );
}

export function SubjectSection({
  form,
  project,
  lookups,
  grouped,
  onSubject,
  onTeacherSubject,
}: SectionProps & {
  onSubject: (id: string) => void;
  onTeacherSubject: (teacherId: string, subjectId: string) => void;
}) {
  if (grouped) {
    return (
      <section>
        <Heading title="Matière par enseignant" />
        <div className="space-y-2">
          {form.teacherIds.map((teacherId) => {
            const taught = subjectsTaughtBy([teacherId], project, lookups);
            return (
              <div key={teacherId} className="grid grid-cols-[1fr_1fr] items-center gap-3">
                <span className="truncate text-sm text-primary">
                  {lookups.teacherById.get(teacherId)?.name ?? '?'}
                </span>
                {taught.length === 0 ? (
                  <span className="text-sm text-warning">aucune matière habilitée</span>
                ) : (
                  <SelectField
                    value={form.subjectByTeacher[teacherId] ?? null}
                    onChange={(value) => onTeacherSubject(teacherId, String(value))}
                    placeholder="Choisir une matière"
                    options={taught.map((subject) => ({ value: subject.id, label: subject.name }))}
                  />
                )}
              </div>
            );
          })}
        </div>
      </section>
    );
  }
  const offered = subjectsOffered(form, project, lookups);
  const waiting = form.start === 'teacher' && form.teacherIds.length === 0;
  return (
    <section>
      <SelectField
        label="Matière"
        value={form.subjectId}
        onChange={(value) => onSubject(String(value))}
        placeholder={waiting ? "Choisissez d'abord un enseignant" : 'Choisir une matière'}
        options={offered.map((subject) => ({ value: subject.id, label: subject.name }))}
      />
      {form.teacherIds.length > 0 && offered.length === 0 && (
        <p className="mt-1 text-sm text-warning">
          Aucune matière habilitée pour ces enseignants. Affectez-en depuis la page Enseignants.
        </p>
      )}
    </section>
  );
}

export function SetsSection({
  form,
  project,
  lookups,
  creating,
  onToggle,
}: SectionProps & { onToggle: (id: string) => void }) {
  const { sets, narrowed } = setsOffered(form, project, lookups, creating);
  return (
    <section>
      <Heading
        title="Classe(s) / groupe(s)"
        note={narrowed && 'Liste limitée aux classes habituellement assignées à cet enseignant.'}
      />
      <div className={boxList}>
        {sets.map((set) => (
          <CheckboxField
            key={set.id}
            label={set.name}
            checked={form.setIds.includes(set.id)}
            onChange={() => onToggle(set.id)}
          />
        ))}
      </div>
    </section>
  );
}
