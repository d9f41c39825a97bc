import type { Institution } from '../../lib/documentTypes';
import { nameOr, type Lookups } from '../shared/lookups';

/** The classes of some courses, each once, in the order the courses name them. */
function classesOf(courses: Institution['activities'], lookups: Lookups): string {
  const names: string[] = [];
  for (const course of courses) {
    for (const id of course.student_set_ids) {
      const name = nameOr(lookups.setById, id);
      if (!names.includes(name)) names.push(name);
    }
  }
  return names.length === 0 ? '' : ` (${names.join(', ')})`;
}

/**
 * What deleting a teacher does to the courses: those taught alone stay without a teacher (and
 * the checks before a generation list them), those shared keep their other teachers. Said with
 * how many and which classes; nothing when the teacher has no course.
 */
export function teacherDeletionConsequence(
  teacherId: string,
  project: Institution,
  lookups: Lookups,
): string | undefined {
  const courses = project.activities.filter((course) => course.teacher_ids.includes(teacherId));
  const alone = courses.filter((course) => course.teacher_ids.every((id) => id === teacherId));
  const shared = courses.filter((course) => !alone.includes(course));
  const parts: string[] = [];
  if (alone.length === 1)
    parts.push(
      `Son cours${classesOf(alone, lookups)} restera sans enseignant : il sera signalé dans le Centre des problèmes.`,
    );
  if (alone.length > 1)
    parts.push(
      `Ses ${alone.length} cours${classesOf(alone, lookups)} resteront sans enseignant : ils seront signalés dans le Centre des problèmes.`,
    );
  if (shared.length === 1)
    parts.push(`Son cours partagé${classesOf(shared, lookups)} garde ses autres enseignants.`);
  if (shared.length > 1)
    parts.push(
      `Ses ${shared.length} cours partagés${classesOf(shared, lookups)} gardent leurs autres enseignants.`,
    );
  return parts.length === 0 ? undefined : parts.join(' ');
}
