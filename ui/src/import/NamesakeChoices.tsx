import { Users } from 'lucide-react';

import type { Institution } from '../lib/documentTypes';
import { teacherChoices } from '../lib/namesakes';
import { WarningBox } from './ImportParts';
import { namesakeHeading, type NamesakeQuestion } from './matching/namesakeQuestions';

/**
 * The names that several teachers bear and that nothing told apart: for each, a choice among the
 * project's teachers (the namesakes first), each shown with its subjects and classes.
 */
export function NamesakeChoices({
  questions,
  project,
  answers = {},
  onAnswer,
}: {
  questions: readonly NamesakeQuestion[];
  project: Institution;
  answers?: Readonly<Record<string, string>>;
  onAnswer: (question: NamesakeQuestion, teacherId: string) => void;
}) {
  if (questions.length === 0) return null;
  return (
    <WarningBox
      icon={<Users size={16} aria-hidden="true" className="mr-1.5" />}
      title={namesakeHeading(questions.length)}
    >
      <ul className="mt-2 space-y-2">
        {questions.map((question) => {
          const namesakes = project.teachers.filter((teacher) => question.namesakeIds.includes(teacher.id));
          const label = `${question.classLabel} — ${question.subjectName} — « ${question.teacherName} » (${question.courses} cours)`;
          return (
            <li key={question.key} className="grid grid-cols-[minmax(0,2fr)_minmax(0,3fr)] items-center gap-3">
              <span>{label}</span>
              <select
                aria-label={`Enseignant pour ${label}`}
                value={answers[question.key] ?? ''}
                onChange={(event) => onAnswer(question, event.target.value)}
                className="w-full rounded-lg border border-line bg-surface-2 px-2 py-1.5 text-sm text-primary outline-none focus:border-accent"
              >
                <option value="" disabled>
                  Choisir l'enseignant…
                </option>
                {teacherChoices(namesakes, project).map((choice) => (
                  <option key={choice.id} value={choice.id}>
                    {choice.label}
                  </option>
                ))}
              </select>
            </li>
          );
        })}
      </ul>
    </WarningBox>
  );
}
