import { compactKey } from '../../lib/classNames';
import type { Subject, Teacher } from '../../lib/documentTypes';
import { foldAccents, letterKey, type ParsedSession } from '../timetableText';

const timetableFileName = /^emploi[_ ]temps[_ ](.+?)(?:[_ ]\d{4})?\.[a-z]+$/i;

/** "emploi_temps_6EME_A_2024.pdf" → "6EME_A"; null for a name of any other form. */
export function classNameFromFileName(fileName: string): string | null {
  return timetableFileName.exec(fileName)?.[1] ?? null;
}

export interface ClassCourses<Session extends ParsedSession> {
  label: string;
  sessions: Session[];
}

export function clashNotice(teacher: string, first: string, subject: string): string {
  return `« ${teacher} » enseigne ${first} et ${subject} aux mêmes heures : pour garder tous les cours, ${subject} passe sous « ${teacher} (${subject}) ». Renommez-le ensuite avec son vrai nom.`;
}

export function unknownTeacherName(label: string): string {
  return `Enseignant à préciser (${label})`;
}

interface TeacherCourse {
  classIndex: number;
  sessionIndex: number;
  label: string;
  session: ParsedSession;
}

/**
 * One teacher name cannot teach two subjects at once in two classes: every subject after the most
 * taught one moves to "{teacher} ({subject})", unless the project already has that many teachers
 * of the name. Courses without teacher get a placeholder naming their class.
 */
export function resolveTeacherClashes<Session extends ParsedSession>(
  classes: readonly ClassCourses<Session>[],
  projectTeachers: readonly Pick<Teacher, 'name'>[] = [],
): { notices: string[]; classes: ClassCourses<Session>[] } {
  const rewritten = classes.map((entry) => ({
    label: entry.label,
    sessions: entry.sessions.map((s) => ({ ...s })),
  }));
  const groups = new Map<string, TeacherCourse[]>();
  rewritten.forEach((entry, classIndex) =>
    entry.sessions.forEach((session, sessionIndex) => {
      if (session.teacherName === '') return;
      const key = compactKey(session.teacherName);
      const group = groups.get(key) ?? [];
      group.push({ classIndex, sessionIndex, label: entry.label, session });
      groups.set(key, group);
    }),
  );

  const notices: string[] = [];
  for (const [key, courses] of groups) {
    const clashing: string[] = [];
    for (let a = 0; a < courses.length; a++) {
      for (let b = a + 1; b < courses.length; b++) {
        const [one, two] = [courses[a].session, courses[b].session];
        if (
          courses[a].label !== courses[b].label &&
          one.day === two.day &&
          compactKey(one.subjectName) !== compactKey(two.subjectName) &&
          one.startMinutes < two.endMinutes &&
          two.startMinutes < one.endMinutes
        ) {
          for (const subject of [one.subjectName, two.subjectName]) {
            if (!clashing.includes(subject)) clashing.push(subject);
          }
        }
      }
    }
    if (clashing.length === 0) continue;
    const namesakes = projectTeachers.filter((teacher) => compactKey(teacher.name) === key).length;
    if (namesakes >= clashing.length) continue;
    const count = (subject: string) =>
      courses.filter((course) => course.session.subjectName === subject).length;
    // A stable sort keeps the order of discovery between subjects taught as often.
    const ranked = [...clashing].sort((a, b) => count(b) - count(a));
    const teacher = courses[0].session.teacherName;
    for (const subject of ranked.slice(1)) {
      for (const course of courses) {
        if (course.session.subjectName !== subject) continue;
        rewritten[course.classIndex].sessions[course.sessionIndex].teacherName = `${teacher} (${subject})`;
      }
      notices.push(clashNotice(teacher, ranked[0], subject));
    }
  }
  for (const entry of rewritten) {
    for (const session of entry.sessions) {
      if (session.teacherName === '') session.teacherName = unknownTeacherName(entry.label);
    }
  }
  return { notices, classes: rewritten };
}

export function unknownSubject(subject: string): string {
  return `Matière "${subject}" non reconnue — une nouvelle matière sera créée à l'import.`;
}

export function noQualifiedTeacher(subject: string): string {
  return `Aucun enseignant habilité pour "${subject}" — à préciser manuellement avant l'import.`;
}

export function severalQualifiedTeachers(subject: string): string {
  return `Plusieurs enseignants habilités pour "${subject}" — l'enseignant est à préciser manuellement avant l'import (ou indiquez ses classes dans sa fiche enseignant, « Classes assignées », pour que VORNE le retrouve seul).`;
}

/** Words of address that files put before a teacher's name and the project never stores. */
const civilities = new Set([
  'M',
  'MR',
  'MME',
  'MLLE',
  'MELLE',
  'MONSIEUR',
  'MADAME',
  'MADEMOISELLE',
  'DR',
  'PR',
]);

/** "Mme KHADY SARR" and "Khady Sarr" → ["KHADY", "SARR"]: accents, case, punctuation and civility folded. */
export function personWords(name: string): string[] {
  const words = foldAccents(name)
    .toUpperCase()
    .split(/[^A-Z0-9]+/)
    .filter((word) => word !== '');
  while (words.length > 1 && civilities.has(words[0])) words.shift();
  return words;
}

/**
 * The project's teacher a written name means: the only one with the same words, else the only one
 * with the same words in another order ("SARR Khady"); null when none or several fit.
 */
export function findTeacherByName<T extends Pick<Teacher, 'name'>>(
  name: string,
  teachers: readonly T[],
): T | null {
  const words = personWords(name);
  if (words.length === 0) return null;
  const exact = teachers.filter((teacher) => personWords(teacher.name).join(' ') === words.join(' '));
  if (exact.length > 0) return exact.length === 1 ? exact[0] : null;
  const sorted = [...words].sort().join(' ');
  const reordered = teachers.filter((teacher) => [...personWords(teacher.name)].sort().join(' ') === sorted);
  return reordered.length === 1 ? reordered[0] : null;
}

/** The project's subject a written name means, by its short name first, then by its name. */
export function findSubjectByName<S extends Pick<Subject, 'name' | 'short_name'>>(
  name: string,
  subjects: readonly S[],
): S | null {
  const key = letterKey(name);
  if (key === '') return null;
  return (
    subjects.find((candidate) => letterKey(candidate.short_name) === key) ??
    subjects.find((candidate) => letterKey(candidate.name) === key) ??
    null
  );
}

/**
 * Puts the project's names on recognised subjects and teachers, whatever the file's format, so
 * that a record is created only for a name that matches nothing; fills a missing teacher when
 * exactly one teacher of that subject fits (those assigned to the class first).
 */
export function matchSubjectsAndTeachers<Session extends ParsedSession>(
  sessions: readonly Session[],
  subjects: readonly Pick<Subject, 'id' | 'name' | 'short_name'>[],
  teachers: readonly Pick<Teacher, 'name' | 'subject_ids' | 'assigned_class_ids'>[],
  classId: string | null,
): { sessions: Session[]; warnings: string[] } {
  const unknown: string[] = [];
  const unresolved = new Map<string, number>();
  const matched = sessions.map((session) => {
    const teacher = session.teacherName === '' ? null : findTeacherByName(session.teacherName, teachers);
    const withTeacher = teacher ? { ...session, teacherName: teacher.name } : session;
    const subject = findSubjectByName(session.subjectName, subjects);
    if (!subject) {
      if (!unknown.includes(session.subjectName)) unknown.push(session.subjectName);
      return withTeacher;
    }
    const named = { ...withTeacher, subjectName: subject.name };
    if (session.teacherName !== '') return named;
    let candidates = teachers.filter((teacher) => teacher.subject_ids.includes(subject.id));
    if (candidates.length > 1 && classId !== null) {
      const assigned = candidates.filter((teacher) => (teacher.assigned_class_ids ?? []).includes(classId));
      if (assigned.length > 0) candidates = assigned;
    }
    if (candidates.length === 1) return { ...named, teacherName: candidates[0].name };
    if (!unresolved.has(subject.name)) unresolved.set(subject.name, candidates.length);
    return named;
  });
  const warnings = [
    ...unknown.map(unknownSubject),
    ...[...unresolved].map(([subject, count]) =>
      count === 0 ? noQualifiedTeacher(subject) : severalQualifiedTeachers(subject),
    ),
  ];
  return { sessions: matched, warnings };
}
