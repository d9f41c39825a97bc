/** The sessions a bulk declaration would touch, and the collective events already declared. */
import { addDays, dayNumber, weekdayOf } from '../../lib/followUp/civilDate';
import type { AttendanceException, AttendanceReason, Institution } from '../../lib/documentTypes';
import {
  exceptionsOfBlock,
  followUpIndex,
  placementsOn,
  weekdayOfGridDay,
} from '../../lib/followUp/followUpIndex';
import { periodHolding } from '../sessionView';

/** One session to declare: a placed block on a date. */
export interface Target {
  activityId: string;
  blockIndex: number;
  date: string;
}

/** A prolonged absence covers at most this many calendar days. */
export const longestAbsenceDays = 90;

/**
 * The undeclared sessions of a date (on the timetable in force that day) whose course passes
 * `keep`, in placement order.
 */
function undeclaredOn(
  project: Institution,
  date: string,
  keep: (teacherIds: string[], setIds: string[]) => boolean,
) {
  const weekday = weekdayOf(date);
  if (weekday === null) return [];
  const index = followUpIndex(project);
  const targets: Target[] = [];
  for (const placement of placementsOn(project, date)) {
    if (weekdayOfGridDay(placement.start.day) !== weekday) continue;
    const activity = index.activities.get(placement.activity_id);
    if (!activity || !keep(activity.teacher_ids, activity.student_set_ids)) continue;
    if (exceptionsOfBlock(index, placement)?.has(date)) continue;
    targets.push({ activityId: placement.activity_id, blockIndex: placement.block_index, date });
  }
  return targets;
}

export interface ProlongedAbsence {
  targets: Target[];
  /** The last day actually covered (the end, or the 90th day when the end lies further). */
  lastDay: string | null;
}

/** A teacher's undeclared sessions from `start` to `end` (at most 90 days), outside non-teaching periods. */
export function prolongedAbsenceTargets(
  project: Institution,
  teacherId: string,
  start: string,
  end: string,
): ProlongedAbsence {
  const first = dayNumber(start);
  const last = dayNumber(end);
  if (first === null || last === null || last < first) return { targets: [], lastDay: null };
  const days = Math.min(last - first + 1, longestAbsenceDays);
  const targets: Target[] = [];
  const periods = project.calendar.non_teaching_periods;
  for (let offset = 0; offset < days; offset += 1) {
    const date = addDays(start, offset)!;
    if (periodHolding(date, periods)) continue;
    targets.push(...undeclaredOn(project, date, (teacherIds) => teacherIds.includes(teacherId)));
  }
  return { targets, lastDay: addDays(start, days - 1) };
}

export type EventScope = 'school' | 'class' | 'teacher';

/** The undeclared sessions a collective event of that day and scope cancels. */
export function collectiveEventTargets(
  project: Institution,
  date: string,
  scope: EventScope,
  chosenId: string | null,
): Target[] {
  if (date === '' || (scope !== 'school' && chosenId === null)) return [];
  if (periodHolding(date, project.calendar.non_teaching_periods)) return [];
  return undeclaredOn(project, date, (teacherIds, setIds) =>
    scope === 'teacher'
      ? teacherIds.includes(chosenId!)
      : scope === 'class'
        ? setIds.includes(chosenId!)
        : true,
  );
}

export interface CollectiveGroup {
  key: string;
  date: string;
  reason: AttendanceReason;
  exceptions: AttendanceException[];
}

/**
 * The cancellations that share a date and a reason, two or more together: latest date first, groups
 * of one date in the order they first appear.
 */
export function collectiveGroups(project: Institution): CollectiveGroup[] {
  const groups = new Map<string, CollectiveGroup>();
  for (const exception of project.attendance_exceptions) {
    if (exception.status !== 'Cancelled' || exception.reason === null) continue;
    const key = `${exception.date}|${exception.reason}`;
    let group = groups.get(key);
    if (!group)
      groups.set(key, (group = { key, date: exception.date, reason: exception.reason, exceptions: [] }));
    group.exceptions.push(exception);
  }
  return [...groups.values()]
    .filter((group) => group.exceptions.length >= 2)
    .sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0));
}

/** The group's note when all its exceptions carry the same non-empty one; `mixed` when they differ. */
export function groupNote(group: CollectiveGroup): { note: string; mixed: boolean } {
  const notes = new Set(group.exceptions.map((exception) => exception.note ?? ''));
  if (notes.size > 1) return { note: '', mixed: true };
  return { note: [...notes][0] ?? '', mixed: false };
}
