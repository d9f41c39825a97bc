import type { Institution, Teacher } from './documentTypes';
import { peopleNamed } from './personNames';

type Project = Pick<Institution, 'teachers' | 'subjects' | 'student_sets' | 'activities'>;

/**
 * The subjects and classes a teacher already has: its own lists, and the courses it gives (a
 * course of an option group or of a class's group counts for the group's classes).
 */
export function teacherSubjectsAndClasses(
  teacher: Teacher,
  project: Project,
): { subjectIds: Set<string>; classIds: Set<string> } {
  const subjectIds = new Set(teacher.subject_ids);
  const classIds = new Set(teacher.assigned_class_ids ?? []);
  for (const activity of project.activities) {
    if (!activity.teacher_ids.includes(teacher.id)) continue;
    subjectIds.add(activity.subject_id);
    for (const id of activity.student_set_ids) {
      const set = project.student_sets.find((candidate) => candidate.id === id);
      if (!set) continue;
      if (set.level === 'Class') classIds.add(set.id);
      else if (set.member_class_ids.length > 0) set.member_class_ids.forEach((member) => classIds.add(member));
      else if (set.parent_id !== null) classIds.add(set.parent_id);
    }
  }
  return { subjectIds, classIds };
}

/** What a teacher meets: the written name, the project teachers it may mean, and which one it is. */
export interface NamesakeMatch {
  /** The teacher meant, or null: no namesake, or several left that only the user can tell apart. */
  teacher: Teacher | null;
  namesakes: Teacher[];
}

/**
 * The teacher a written name means for a course. One namesake is that one; among several, the
 * only one who teaches the subject to the class (by the subjects and classes each already has),
 * else, when none teaches it there, the only one who teaches the subject at all (the other
 * Aminata Fall teaches English); when that leaves several or none, nobody: the caller asks,
 * never takes the first.
 */
export function teacherForCourse(
  name: string,
  subjectId: string | null,
  classId: string | null,
  project: Project,
): NamesakeMatch {
  const namesakes = peopleNamed(name, project.teachers);
  if (namesakes.length <= 1) return { teacher: namesakes[0] ?? null, namesakes };
  if (subjectId === null) return { teacher: null, namesakes };
  const has = namesakes.map((teacher) => teacherSubjectsAndClasses(teacher, project));
  const ofSubject = namesakes.filter((_, index) => has[index].subjectIds.has(subjectId));
  const inClass = namesakes.filter(
    (_, index) => has[index].subjectIds.has(subjectId) && classId !== null && has[index].classIds.has(classId),
  );
  const fitting = inClass.length > 0 ? inClass : ofSubject;
  return { teacher: fitting.length === 1 ? fitting[0] : null, namesakes };
}

/** "Khady Cissé — SVT — Qua 1, Qua 2": a teacher told from its namesakes in a choice list. */
export function teacherChoiceLabel(teacher: Teacher, project: Project): string {
  const has = teacherSubjectsAndClasses(teacher, project);
  const subjects = project.subjects
    .filter((subject) => has.subjectIds.has(subject.id))
    .map((subject) => subject.short_name || subject.name);
  const classes = project.student_sets
    .filter((set) => set.level === 'Class' && has.classIds.has(set.id))
    .map((set) => set.name);
  return [
    teacher.name,
    subjects.length > 0 ? subjects.join(', ') : 'aucune matière',
    classes.length > 0 ? classes.join(', ') : 'aucune classe',
  ].join(' — ');
}

/** The project's teachers to choose from, the namesakes first, each told apart by its label. */
export function teacherChoices(namesakes: readonly Teacher[], project: Project): { id: string; label: string }[] {
  const others = project.teachers
    .filter((teacher) => !namesakes.includes(teacher))
    .sort((a, b) => a.name.localeCompare(b.name, 'fr'));
  return [...namesakes, ...others].map((teacher) => ({ id: teacher.id, label: teacherChoiceLabel(teacher, project) }));
}
