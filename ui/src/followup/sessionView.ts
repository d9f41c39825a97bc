/**
 * How the page names a session and which sessions a day shows: the lookups of names are built once
 * per project, like the follow-up's own.
 */
import type { Activity, Institution, NonTeachingPeriod, TimeGrid } from '../lib/documentTypes';
import { frenchDate } from '../lib/followUp/civilDate';
import { sessionsOfDay, type FollowUpSession, type SessionStatus } from '../lib/followUp/followUp';
import { followUpIndex } from '../lib/followUp/followUpIndex';

/** "8h-9h" for one period; "8h-10h" for a block over "8h-9h" and "9h-10h". */
export function periodLabel(grid: TimeGrid, period: number, duration: number): string {
  const first = grid.periods[period]?.label;
  if (first === undefined) return `Créneau ${period + 1}`;
  const lastIndex = period + duration - 1;
  const last = grid.periods[lastIndex]?.label;
  if (duration <= 1 || last === undefined || lastIndex === period) return first;
  return `${first.split('-')[0]}-${last.split('-').at(-1)}`;
}

/** "15/12/2026 — 8h-10h — Mathématiques — 6e A": a session told apart from the others of its day. */
export function sessionLine(project: Institution, session: FollowUpSession): string {
  const names = projectNames(project);
  return [
    frenchDate(session.date),
    periodLabel(project.time_grid, session.period, session.duration),
    names.subjectName(session.activityId),
    names.classNames(session.activityId),
  ].join(' — ');
}

export interface ProjectNames {
  activity: (id: string) => Activity | undefined;
  subjectName: (activityId: string) => string;
  subjectColour: (activityId: string) => string;
  teacherNames: (activityId: string) => string;
  classNames: (activityId: string) => string;
  roomName: (roomId: string | null) => string;
}

function buildNames(project: Institution): ProjectNames {
  const activities = followUpIndex(project).activities;
  const subjects = new Map(project.subjects.map((subject) => [subject.id, subject]));
  const teachers = new Map(project.teachers.map((teacher) => [teacher.id, teacher.name]));
  const sets = new Map(project.student_sets.map((set) => [set.id, set.name]));
  const rooms = new Map(project.rooms.map((room) => [room.id, room.name]));
  const listed = (ids: readonly string[], names: Map<string, string>) =>
    ids.flatMap((id) => names.get(id) ?? []).join(', ');
  return {
    activity: (id) => activities.get(id),
    subjectName: (id) => {
      const activity = activities.get(id);
      return (activity && subjects.get(activity.subject_id)?.name) ?? '?';
    },
    subjectColour: (id) => {
      const activity = activities.get(id);
      return (activity && subjects.get(activity.subject_id)?.color) ?? '#999';
    },
    teacherNames: (id) => {
      const activity = activities.get(id);
      return activity ? listed(activity.teacher_ids, teachers) : '?';
    },
    classNames: (id) => {
      const activity = activities.get(id);
      return activity ? listed(activity.student_set_ids, sets) : '?';
    },
    roomName: (id) => (id === null ? '' : (rooms.get(id) ?? '')),
  };
}

let latest: { project: Institution; names: ProjectNames } | null = null;

export function projectNames(project: Institution): ProjectNames {
  if (latest?.project !== project) latest = { project, names: buildNames(project) };
  return latest.names;
}

export interface DayFilter {
  /** A class or group that the course must list, or null for all. */
  classId: string | null;
  status: SessionStatus | null;
}

/** What the today view shows for a day. */
export type DayView =
  | { kind: 'outside'; start: string; end: string }
  | { kind: 'holiday'; period: NonTeachingPeriod }
  | { kind: 'sessions'; sessions: FollowUpSession[] };

/** The first non-teaching period that holds the date. */
export function periodHolding(date: string, periods: readonly NonTeachingPeriod[]) {
  return periods.find((period) => period.start_date <= date && date <= period.end_date);
}

/**
 * The sessions of the chosen day that pass the filters; none outside the year or in a non-teaching
 * period, which the view then names.
 */
export function dayView(project: Institution, date: string, filter: DayFilter): DayView {
  const { year_start_date: start, year_end_date: end, non_teaching_periods: periods } = project.calendar;
  if (!start || !end || date < start || date > end)
    return { kind: 'outside', start: start ?? '', end: end ?? '' };
  const holiday = periodHolding(date, periods);
  if (holiday) return { kind: 'holiday', period: holiday };
  const activities = followUpIndex(project).activities;
  const sessions = sessionsOfDay(project, date).filter((session) => {
    const activity = activities.get(session.activityId);
    if (!activity) return false;
    if (filter.classId !== null && !activity.student_set_ids.includes(filter.classId)) return false;
    return filter.status === null || session.status === filter.status;
  });
  return { kind: 'sessions', sessions };
}

/** Each teacher's sessions of the day, by teacher id: a course of two teachers shows under both. */
export function sessionsByTeacher(
  project: Institution,
  sessions: readonly FollowUpSession[],
): Map<string, FollowUpSession[]> {
  const activities = followUpIndex(project).activities;
  const byTeacher = new Map<string, FollowUpSession[]>();
  for (const session of sessions) {
    for (const teacherId of new Set(activities.get(session.activityId)?.teacher_ids ?? [])) {
      let list = byTeacher.get(teacherId);
      if (!list) byTeacher.set(teacherId, (list = []));
      list.push(session);
    }
  }
  return byTeacher;
}

/** The name contains the trimmed search text, ignoring case. */
export function nameMatches(name: string, search: string): boolean {
  return name.toLowerCase().includes(search.trim().toLowerCase());
}
