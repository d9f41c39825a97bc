import { Users } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import { teacherChoiceLabel } from '../../lib/namesakes';
import type { SessionItem } from './planMapping';
import type { PersonRef, SurveillantQuestion } from './surveillantNames';

const refKey = (person: PersonRef) => `${person.kind}:${person.id}`;

function personLabel(project: Institution, person: PersonRef): string {
  if (person.kind === 'Teacher') {
    const teacher = project.teachers.find((t) => t.id === person.id);
    return teacher ? teacherChoiceLabel(teacher, project) : person.id;
  }
  const staff = project.additional_staff.find((s) => s.id === person.id);
  return `${staff?.name ?? person.id} — personnel`;
}

/** The namesakes first, then every other teacher and member of staff. */
function choices(project: Institution, namesakes: readonly PersonRef[]): PersonRef[] {
  const others: PersonRef[] = [
    ...[...project.teachers]
      .sort((a, b) => a.name.localeCompare(b.name, 'fr'))
      .map((t) => ({ kind: 'Teacher' as const, id: t.id })),
    ...project.additional_staff.map((s) => ({ kind: 'Staff' as const, id: s.id })),
  ].filter((person) => !namesakes.some((n) => refKey(n) === refKey(person)));
  return [...namesakes, ...others];
}

/** The plan's sessions with the surveillants chosen among namesakes added to them. */
export function withChosenSurveillants(
  items: readonly SessionItem[],
  questions: readonly SurveillantQuestion[],
  answers: Readonly<Record<string, string>>,
): SessionItem[] {
  return items.map((item, index) => {
    const chosen = questions
      .filter((question) => question.itemIndex === index && answers[question.key])
      .map((question) => {
        const [kind, id] = answers[question.key].split(/:(.*)/s);
        return { kind: kind as PersonRef['kind'], id };
      });
    return chosen.length === 0 ? item : { ...item, surveillants: [...item.surveillants, ...chosen] };
  });
}

/** For each surveillant's name that several people bear, a choice with their subjects and classes. */
export function SurveillantChoices({
  project,
  questions,
  answers,
  onAnswer,
}: {
  project: Institution;
  questions: readonly SurveillantQuestion[];
  answers: Readonly<Record<string, string>>;
  onAnswer: (key: string, value: string) => void;
}) {
  if (questions.length === 0) return null;
  return (
    <div className="mb-3 rounded-lg border border-warning bg-warning-bg px-3 py-2 text-sm text-primary">
      <p className="flex items-center gap-2 font-semibold text-warning">
        <Users size={15} aria-hidden="true" />
        {questions.length === 1
          ? '1 surveillant porte le nom de plusieurs personnes : choisissez lequel.'
          : `${questions.length} surveillants portent le nom de plusieurs personnes : choisissez lesquels.`}
      </p>
      <ul className="mt-2 space-y-2">
        {questions.map((question) => {
          const label = `Ligne ${question.line} — « ${question.name} »`;
          return (
            <li key={question.key} className="grid grid-cols-[minmax(0,1fr)_minmax(0,2fr)] items-center gap-3">
              <span>{label}</span>
              <select
                aria-label={`Surveillant pour ${label}`}
                value={answers[question.key] ?? ''}
                onChange={(event) => onAnswer(question.key, event.target.value)}
                className="w-full rounded-lg border border-line bg-surface-2 px-2 py-1.5 text-sm text-primary outline-none focus:border-accent"
              >
                <option value="" disabled>
                  Choisir le surveillant…
                </option>
                {choices(project, question.namesakes).map((person) => (
                  <option key={refKey(person)} value={refKey(person)}>
                    {personLabel(project, person)}
                  </option>
                ))}
              </select>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
