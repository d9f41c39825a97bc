import type { Institution } from '../../lib/documentTypes';
import { normalised } from '../excel/planSheet';
import { builtInTemplates, savedTemplates } from '../templates/examTemplates';

/** The fields of an exam that tell whether it is sat in parallel with another. */
export interface ParallelSlot {
  subject_id: string;
  student_set_id: string;
  start_time: string;
}

/**
 * Whether two exams of one day, starting together, are sat in parallel by different pupils:
 * `sameClass` for two disciplines of one class (« Espagnol / Arabe »), `sameRoom` for one
 * discipline of an option group that gathers both classes in one room.
 */
export interface ParallelRule {
  sameClass: (a: ParallelSlot, b: ParallelSlot) => boolean;
  sameRoom: (a: ParallelSlot, b: ParallelSlot) => boolean;
}

/** No exam is parallel to another: every overlap is a conflict. */
export const noParallel: ParallelRule = { sameClass: () => false, sameRoom: () => false };

/** "S.V.T" and "SVT" alike: normalised, without the spaces. */
const key = (text: string) => normalised(text).replace(/ /g, '');

const rules = new WeakMap<Institution, ParallelRule>();

/**
 * The exams a school sits in parallel: the disciplines of one template row written with « / »
 * (built-in or saved), and the subjects of one option group of the timetable for the classes
 * the group gathers.
 */
export function parallelRule(project: Institution): ParallelRule {
  const known = rules.get(project);
  if (known) return known;

  // The names a discipline id goes by, as keys.
  const names = new Map<string, string[]>();
  for (const subject of project.subjects) names.set(subject.id, [key(subject.name), key(subject.short_name)]);
  for (const discipline of project.surveillance_disciplines) names.set(discipline.id, [key(discipline.name)]);
  const rows = [...savedTemplates(project.surveillance_templates), ...builtInTemplates]
    .flatMap((template) => template.rows)
    .map((row) =>
      row.discipline
        .split('/')
        .map(key)
        .filter((part) => part !== ''),
    )
    .filter((parts) => parts.length > 1)
    .map((parts) => new Set(parts));
  const oneRow = (a: string, b: string) => {
    const [namesA, namesB] = [names.get(a) ?? [], names.get(b) ?? []];
    return rows.some((row) => namesA.some((n) => row.has(n)) && namesB.some((n) => row.has(n)));
  };

  // Each option-group course: its subject and the classes whose pupils it gathers.
  const classesOf = new Map(
    project.student_sets.map((set) => {
      if (set.level === 'Class') return [set.id, [set.id]];
      if (set.level === 'Group') return [set.id, set.member_class_ids];
      return [set.id, set.parent_id === null ? [] : [set.parent_id]];
    }),
  );
  const groups = new Map<string, { subjects: Set<string>; classes: Set<string> }>();
  const courses: { subject: string; classes: Set<string> }[] = [];
  for (const activity of project.activities) {
    if (activity.option_group_id === null) continue;
    const classes = new Set(activity.student_set_ids.flatMap((id) => classesOf.get(id) ?? []));
    courses.push({ subject: activity.subject_id, classes });
    const group = groups.get(activity.option_group_id) ?? { subjects: new Set(), classes: new Set() };
    group.subjects.add(activity.subject_id);
    classes.forEach((id) => group.classes.add(id));
    groups.set(activity.option_group_id, group);
  }
  const oneGroup = (classId: string, a: string, b: string) =>
    [...groups.values()].some(
      (group) => group.classes.has(classId) && group.subjects.has(a) && group.subjects.has(b),
    );

  const rule: ParallelRule = {
    sameClass: (a, b) =>
      a.start_time === b.start_time &&
      a.subject_id !== b.subject_id &&
      (oneRow(a.subject_id, b.subject_id) || oneGroup(a.student_set_id, a.subject_id, b.subject_id)),
    sameRoom: (a, b) =>
      a.start_time === b.start_time &&
      a.subject_id === b.subject_id &&
      a.student_set_id !== b.student_set_id &&
      courses.some(
        (course) =>
          course.subject === a.subject_id &&
          course.classes.has(a.student_set_id) &&
          course.classes.has(b.student_set_id),
      ),
  };
  rules.set(project, rule);
  return rule;
}
