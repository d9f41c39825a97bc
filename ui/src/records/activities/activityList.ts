import type { Activity, Institution } from '../../lib/documentTypes';
import { nameOr, type Lookups } from '../shared/lookups';

export interface ActivityFilters {
  search: string;
  teacherId: string | null;
  subjectId: string | null;
  setId: string | null;
  optionGroupsOnly: boolean;
}

export const noFilters: ActivityFilters = {
  search: '',
  teacherId: null,
  subjectId: null,
  setId: null,
  optionGroupsOnly: false,
};

export const filtersActive = (filters: ActivityFilters) =>
  filters.search.trim() !== '' ||
  filters.teacherId !== null ||
  filters.subjectId !== null ||
  filters.setId !== null ||
  filters.optionGroupsOnly;

/** Each course's searchable text (subject, teachers, classes, option group), lower-cased once per project. */
export function searchTexts(project: Institution, lookups: Lookups): Map<string, string> {
  const texts = new Map<string, string>();
  for (const activity of project.activities) {
    const subject = lookups.subjectById.get(activity.subject_id);
    texts.set(
      activity.id,
      [
        subject?.name ?? '',
        subject?.short_name ?? '',
        ...activity.teacher_ids.map((id) => lookups.teacherById.get(id)?.name ?? ''),
        ...activity.student_set_ids.map((id) => lookups.setById.get(id)?.name ?? ''),
        activity.option_group_id ?? '',
      ]
        .join(' ')
        .toLowerCase(),
    );
  }
  return texts;
}

export function filterActivities(
  activities: readonly Activity[],
  filters: ActivityFilters,
  texts: Map<string, string>,
): Activity[] {
  const text = filters.search.trim().toLowerCase();
  return activities.filter(
    (activity) =>
      (text === '' || (texts.get(activity.id) ?? '').includes(text)) &&
      (filters.teacherId === null || activity.teacher_ids.includes(filters.teacherId)) &&
      (filters.subjectId === null || activity.subject_id === filters.subjectId) &&
      (filters.setId === null || activity.student_set_ids.includes(filters.setId)) &&
      (!filters.optionGroupsOnly || activity.option_group_id !== null),
  );
}

/** "3h/semaine (en une fois)" or "4h/semaine (2h + 2h)". */
export function hoursText(activity: Activity): string {
  const total = activity.blocks.reduce((sum, block) => sum + block.duration, 0);
  if (activity.blocks.length === 1) return `${total}h/semaine (en une fois)`;
  return `${total}h/semaine (${activity.blocks.map((block) => `${block.duration}h`).join(' + ')})`;
}

/** The row's second line: teachers' short names · classes · hours. */
export function activityLine(activity: Activity, lookups: Lookups): string {
  const teachers = activity.teacher_ids
    .map((id) => lookups.teacherById.get(id)?.short_name ?? '?')
    .join(', ');
  const sets = activity.student_set_ids.map((id) => nameOr(lookups.setById, id)).join(', ');
  return `${teachers} · ${sets} · ${hoursText(activity)}`;
}
