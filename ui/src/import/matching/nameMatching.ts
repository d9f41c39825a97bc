import { compactKey } from '../../lib/classNames';
import type { Institution, Teacher } from '../../lib/documentTypes';
import { teacherForCourse } from '../../lib/namesakes';
import { peopleNamed } from '../../lib/personNames';
import { findSubjectByName } from '../../lib/subjectNames';
import type { ParsedSession } from '../timetableText';

export { findSubjectByName };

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
        const renamed = rewritten[course.classIndex].sessions[course.sessionIndex];
        renamed.teacherName = `${teacher} (${subject})`;
        // A teacher of its own, created by the import: not the project teacher the name first meant.
        delete renamed.teacherId;
        delete renamed.namesakeIds;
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

/**
 * The project's teacher a written name means when only one can: the only one with the same
 * words, else the only one with the same words in another order ("SARR Khady"); null when none or
 * several fit (namesakes are told apart by `teacherForCourse`).
 */
export function findTeacherByName<T extends Pick<Teacher, 'name'>>(
  name: string,
  teachers: readonly T[],
): T | null {
  const named = peopleNamed(name, teachers);
  return named.length === 1 ? named[0] : null;
}

export type MatchingProject = Pick<Institution, 'subjects' | 'teachers' | 'student_sets' | 'activities'>;

/** The course given to a project teacher: by name, and by id too when a namesake shares the name. */
function withTeacher<Session extends ParsedSession>(
  session: Session,
  teacher: Teacher,
  all: readonly Teacher[],
): Session {
  const shared = peopleNamed(teacher.name, all).length > 1;
  return { ...session, teacherName: teacher.name, ...(shared && { teacherId: teacher.id }) };
}

/**
 * The course with the project's teacher its name means, chosen by id since namesakes share the
 * name; a name that several teachers may bear, nothing telling which, keeps them to be asked.
 */
function withProjectTeacher<Session extends ParsedSession>(
  session: Session,
  subjectId: string | null,
  classId: string | null,
  project: MatchingProject,
): Session {
  const { teacherId: _formerId, namesakeIds: _formerNamesakes, ...course } = session;
  if (course.teacherName === '') return course as Session;
  const found = teacherForCourse(course.teacherName, subjectId, classId, project);
  if (found.teacher) return withTeacher(course as Session, found.teacher, project.teachers);
  if (found.namesakes.length > 1) return { ...course, namesakeIds: found.namesakes.map((t) => t.id) } as Session;
  return course as Session;
}

/**
 * Puts the project's names on recognised subjects and teachers, whatever the file's format, so
 * that a record is created only for a name that matches nothing; tells namesakes apart by the
 * subject and class each teaches; fills a missing teacher when exactly one teacher of that
 * subject fits (those assigned to the class first).
 */
export function matchSubjectsAndTeachers<Session extends ParsedSession>(
  sessions: readonly Session[],
  project: MatchingProject,
  classId: string | null,
): { sessions: Session[]; warnings: string[] } {
  const { subjects, teachers } = project;
  const unknown: string[] = [];
  const unresolved = new Map<string, number>();
  const matched = sessions.map((session) => {
    const subject = findSubjectByName(session.subjectName, subjects);
    const course = withProjectTeacher(session, subject?.id ?? null, classId, project);
    if (!subject) {
      if (!unknown.includes(session.subjectName)) unknown.push(session.subjectName);
      return course;
    }
    const named = { ...course, subjectName: subject.name };
    if (session.teacherName !== '') return named;
    let candidates = teachers.filter((teacher) => teacher.subject_ids.includes(subject.id));
    if (candidates.length > 1 && classId !== null) {
      const assigned = candidates.filter((teacher) => (teacher.assigned_class_ids ?? []).includes(classId));
      if (assigned.length > 0) candidates = assigned;
    }
    if (candidates.length === 1) return withTeacher(named, candidates[0], teachers);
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
