import { compactKey } from '../../lib/classNames';
import type { Institution } from '../../lib/documentTypes';
import type { ParsedSession } from '../timetableText';
import type { ClassCourses } from './nameMatching';

/** One written name that several project teachers bear, for one subject of one class: the user chooses. */
export interface NamesakeQuestion {
  key: string;
  classLabel: string;
  teacherName: string;
  subjectName: string;
  namesakeIds: string[];
  courses: number;
}

// The namesakes themselves, not the spelling: "KHADY CISSE" and "Mme Khady Cisse" are one question.
const questionKey = (classIndex: number, session: ParsedSession) =>
  `${classIndex}|${(session.namesakeIds ?? []).join(',')}|${compactKey(session.subjectName)}`;

/** The namesakes left to tell apart, one question per class, name and subject, in course order. */
export function namesakeQuestions<Session extends ParsedSession>(
  classes: readonly ClassCourses<Session>[],
): NamesakeQuestion[] {
  const questions = new Map<string, NamesakeQuestion>();
  classes.forEach((entry, classIndex) => {
    for (const session of entry.sessions) {
      if (!session.namesakeIds) continue;
      const key = questionKey(classIndex, session);
      const asked = questions.get(key);
      if (asked) asked.courses++;
      else
        questions.set(key, {
          key,
          classLabel: entry.label,
          teacherName: session.teacherName,
          subjectName: session.subjectName,
          namesakeIds: session.namesakeIds,
          courses: 1,
        });
    }
  });
  return [...questions.values()];
}

/** The courses with the teachers chosen (question key → teacher id); the others stay asked. */
export function answerNamesakes<Session extends ParsedSession>(
  classes: readonly ClassCourses<Session>[],
  answers: Readonly<Record<string, string>>,
  project: Pick<Institution, 'teachers'>,
): ClassCourses<Session>[] {
  return classes.map((entry, classIndex) => ({
    label: entry.label,
    sessions: entry.sessions.map((session) => {
      if (!session.namesakeIds) return session;
      const teacher = project.teachers.find((t) => t.id === answers[questionKey(classIndex, session)]);
      if (!teacher) return session;
      const { namesakeIds: _asked, ...answered } = session;
      return { ...answered, teacherName: teacher.name, teacherId: teacher.id } as Session;
    }),
  }));
}

/** The heading of the namesake choices, agreeing with their number. */
export function namesakeHeading(count: number): string {
  return count === 1
    ? '1 nom porté par plusieurs enseignants : choisissez celui qui donne ce cours (sinon il ne peut pas être importé).'
    : `${count} noms portés par plusieurs enseignants : choisissez celui qui donne chaque cours (sinon ils ne peuvent pas être importés).`;
}
