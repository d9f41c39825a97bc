/**
 * A class's weekly hours in the current timetable: the periods of the week in which it has a
 * lesson, each period counted once. Its own courses count, and so do the blocks of the option
 * groups it belongs to: four options taught side by side to parts of the class make one block of
 * the class, not four. A class's hours therefore never exceed the slots of its week. Every page
 * that shows a class's hours reads them here.
 */
import type { Institution } from './documentTypes';

/** The duration of a placed block; 1 for a block index the activity no longer has. */
function durationOf(blocks: ReadonlyArray<{ duration: number }>, blockIndex: number): number {
  return blocks[blockIndex]?.duration ?? 1;
}

/**
 * Every student set's weekly hours, by id: the periods covered by the courses it is named in,
 * and for a class also by the courses of the option groups that list it among their members.
 * Sets without a lesson are absent (read them as 0).
 */
export function weeklyHoursBySet(project: Institution): Map<string, number> {
  const generation = project.last_generation;
  const hours = new Map<string, number>();
  if (!generation) return hours;
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const members = new Map(
    project.student_sets
      .filter((set) => set.level === 'Group')
      .map((set) => [set.id, set.member_class_ids] as const),
  );
  const periods = Math.max(1, project.time_grid.periods.length);
  const slots = new Map<string, Set<number>>();
  const cover = (setId: string, day: number, period: number, duration: number) => {
    let taken = slots.get(setId);
    if (!taken) slots.set(setId, (taken = new Set()));
    for (let covered = period; covered < period + duration; covered++) taken.add(day * periods + covered);
  };
  for (const placement of generation.placements) {
    const activity = activities.get(placement.activity_id);
    if (!activity) continue;
    const { day, period } = placement.start;
    const duration = durationOf(activity.blocks, placement.block_index);
    for (const setId of new Set(activity.student_set_ids)) {
      cover(setId, day, period, duration);
      for (const member of members.get(setId) ?? []) cover(member, day, period, duration);
    }
  }
  for (const [setId, taken] of slots) hours.set(setId, taken.size);
  return hours;
}

/** A level's hours: the sum of its classes' hours (the class-hours the level is taught). */
export function levelHours(project: Institution, levelId: string, bySet: Map<string, number>): number {
  return project.student_sets
    .filter((set) => set.level === 'Class' && set.parent_id === levelId)
    .reduce((sum, set) => sum + (bySet.get(set.id) ?? 0), 0);
}
