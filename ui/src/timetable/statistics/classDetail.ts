import type { Activity, Institution } from '../../lib/documentTypes';
import { blockDuration } from '../grid/gridTables';

/** One row of the class detail: a student set, the teachers and subjects of its course, its periods. */
export interface ClassDetailRow {
  setId: string;
  teacherIds: string[];
  subjectIds: string[];
  /** Periods the set spends in option-group courses (the groups of its pupils, side by side). */
  option: boolean;
  hours: number;
}

/**
 * The class view's detail rows, made so that a set's rows add up to its weekly hours as
 * `weeklyHoursBySet` counts them: each period of its week goes to exactly one row. A period of
 * one of its own courses goes to that course's row (all its teachers on one row, so a course
 * taught by two adds its hours once); a period it spends only in option groups goes to one
 * option row per combination of option courses, so parallel options count once for each of the
 * classes they draw from. A period claimed twice (a clash) stays with the first course.
 */
export function classDetailRows(project: Institution): ClassDetailRow[] {
  const generation = project.last_generation;
  if (!generation) return [];
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const members = new Map(
    project.student_sets
      .filter((set) => set.level === 'Group')
      .map((set) => [set.id, set.member_class_ids] as const),
  );
  const periods = Math.max(1, project.time_grid.periods.length);
  const rows = new Map<string, ClassDetailRow>();
  // set → covered slot → how the period is spent: its own course, or the option courses there.
  const claimed = new Map<string, Map<number, { own: Activity } | { options: Activity[] }>>();
  const slotsOf = (setId: string) => {
    let slots = claimed.get(setId);
    if (!slots) claimed.set(setId, (slots = new Map()));
    return slots;
  };
  const placed = generation.placements.flatMap((placement) => {
    const activity = activities.get(placement.activity_id);
    if (!activity) return [];
    const { day, period } = placement.start;
    const duration = blockDuration(activity, placement.block_index);
    const covered = Array.from({ length: duration }, (_, k) => day * periods + period + k);
    return [{ activity, covered }];
  });
  for (const { activity, covered } of placed) {
    for (const setId of new Set(activity.student_set_ids)) {
      const slots = slotsOf(setId);
      for (const slot of covered) if (!slots.has(slot)) slots.set(slot, { own: activity });
    }
  }
  for (const { activity, covered } of placed) {
    const memberClasses = new Set(activity.student_set_ids.flatMap((setId) => members.get(setId) ?? []));
    for (const member of memberClasses) {
      const slots = slotsOf(member);
      for (const slot of covered) {
        const spent = slots.get(slot);
        if (spent === undefined) slots.set(slot, { options: [activity] });
        else if ('options' in spent && !spent.options.includes(activity)) spent.options.push(activity);
      }
    }
  }
  const distinct = (ids: string[]) => [...new Set(ids)].sort();
  for (const [setId, slots] of claimed) {
    for (const spent of slots.values()) {
      const courses = 'own' in spent ? [spent.own] : spent.options;
      const teacherIds = distinct(courses.flatMap((course) => course.teacher_ids));
      const subjectIds = distinct(courses.map((course) => course.subject_id));
      const option = !('own' in spent);
      // An own course keeps its teachers in its own order, as the course lists them.
      const row = {
        setId,
        teacherIds: option ? teacherIds : courses[0].teacher_ids,
        subjectIds,
        option,
        hours: 0,
      };
      const key = JSON.stringify([setId, row.teacherIds, subjectIds, option]);
      const existing = rows.get(key);
      if (existing) existing.hours += 1;
      else rows.set(key, { ...row, hours: 1 });
    }
  }
  return [...rows.values()];
}
