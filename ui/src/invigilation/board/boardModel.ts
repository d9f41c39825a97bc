import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import { minutesOf, overlaps, sessionInterval } from '../lookups';

/** One row of the board is half an hour, drawn 26 px high. */
export const rowMinutes = 30;
export const rowHeight = 26;
/** No session may be moved to end after 20:00. */
export const latestEnd = 1200;

export interface Interval {
  start: number;
  end: number;
}

const frenchWeekdays = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];

/** Lower case, trimmed, without accents: how day and level names are compared. */
export function plainText(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .trim();
}

/** "2026-03-09" from a local date. */
export function isoDate(date: Date): string {
  const month = String(date.getMonth() + 1).padStart(2, '0');
  const day = String(date.getDate()).padStart(2, '0');
  return `${date.getFullYear()}-${month}-${day}`;
}

/** A "2026-03-09" text as a local date (noon, so no daylight change moves it to another day). */
export function localDate(text: string): Date {
  const [year, month, day] = text.split('-').map((part) => Number.parseInt(part, 10));
  return new Date(year, (month || 1) - 1, day || 1, 12);
}

export function weekdayOf(text: string): string {
  return frenchWeekdays[localDate(text).getDay()];
}

/**
 * The board's columns: every day from the first exam to the last that the school works, plus any
 * day an exam falls on anyway.
 */
export function boardDays(project: Institution, sessions: readonly SurveillanceSession[]): string[] {
  const dates = [...new Set(sessions.map((s) => s.date).filter((d) => d !== ''))].sort();
  if (dates.length === 0) return [];
  const schoolDays = new Set(project.time_grid.days.map(plainText));
  const days: string[] = [];
  const last = localDate(dates.at(-1) ?? dates[0]);
  for (let day = localDate(dates[0]); day <= last; day.setDate(day.getDate() + 1)) {
    const text = isoDate(day);
    if (schoolDays.size === 0 || schoolDays.has(frenchWeekdays[day.getDay()]) || dates.includes(text)) {
      days.push(text);
    }
  }
  return days;
}

/** At least 08:00 to 17:00, widened to whole hours around every session. */
export function timeRange(sessions: readonly SurveillanceSession[]): Interval {
  let start = 480;
  let end = 1020;
  for (const session of sessions) {
    const interval = sessionInterval(session);
    start = Math.min(start, interval.start);
    end = Math.max(end, interval.end);
  }
  return { start: Math.floor(start / 60) * 60, end: Math.ceil(end / 60) * 60 };
}

export interface LaneSlot {
  lane: number;
  lanes: number;
}

/**
 * Side-by-side lanes for overlapping items: each cluster of items that overlap one another shares
 * the width between as many lanes as it needs.
 */
export function assignLanes(items: readonly Interval[]): LaneSlot[] {
  const order = items
    .map((_, index) => index)
    .sort((a, b) => items[a].start - items[b].start || items[b].end - items[a].end);
  const slots: LaneSlot[] = items.map(() => ({ lane: 0, lanes: 1 }));
  let cluster: number[] = [];
  let clusterEnd = -Infinity;
  let laneEnds: number[] = [];
  const close = () => {
    for (const index of cluster) slots[index].lanes = Math.max(1, laneEnds.length);
    cluster = [];
    laneEnds = [];
  };
  for (const index of order) {
    const item = items[index];
    if (item.start >= clusterEnd) close();
    let lane = laneEnds.findIndex((end) => end <= item.start);
    if (lane === -1) lane = laneEnds.push(item.end) - 1;
    else laneEnds[lane] = item.end;
    slots[index].lane = lane;
    cluster.push(index);
    clusterEnd = cluster.length === 1 ? item.end : Math.max(clusterEnd, item.end);
  }
  close();
  return slots;
}

export type DropVerdict = 'free' | 'warn' | 'busy';

/**
 * Whether dragged sessions may start at `minute` on `date`: busy when one would end after 20:00
 * or meet another exam of its class or in its room; warn when one of their surveillants is
 * already taken then (the move frees that person); free otherwise.
 */
export function dropTest(
  dragged: readonly SurveillanceSession[],
  date: string,
  minute: number,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): DropVerdict {
  const draggedIds = new Set(dragged.map((s) => s.id));
  const others = sessions.filter((s) => s.date === date && !draggedIds.has(s.id));
  let warn = false;
  for (const session of dragged) {
    const candidate = { start: minute, end: minute + Math.round(session.duration_hours * 60) };
    if (candidate.end > latestEnd) return 'busy';
    const meeting = others.filter((other) => overlaps(candidate, sessionInterval(other)));
    if (meeting.some((o) => o.student_set_id === session.student_set_id || o.room_id === session.room_id)) {
      return 'busy';
    }
    const meetingIds = new Set(meeting.map((o) => o.id));
    const people = assignments
      .filter((a) => a.session_id === session.id)
      .map((a) => `${a.surveillant_kind}|${a.surveillant_id}`);
    if (
      assignments.some(
        (a) => meetingIds.has(a.session_id) && people.includes(`${a.surveillant_kind}|${a.surveillant_id}`),
      )
    ) {
      warn = true;
    }
  }
  return warn ? 'warn' : 'free';
}

const levelPatterns: [RegExp, string][] = [
  [/^(6|six)/, '6e'],
  [/^(5|cinq)/, '5e'],
  [/^(4|quat)/, '4e'],
  [/^(3|trois)/, '3e'],
  [/^(2|sec)/, '2nde'],
  [/^(1|prem)/, '1re'],
  [/^(t|term)/, 'Tle'],
];

/** "6e · 3e": the levels a common exam gathers, from each class's level (or its own name). */
export function levelTags(project: Institution, sessions: readonly SurveillanceSession[]): string {
  const found = new Set<string>();
  for (const session of sessions) {
    const set = project.student_sets.find((s) => s.id === session.student_set_id);
    if (!set) continue;
    const parent =
      set.parent_id === null ? undefined : project.student_sets.find((s) => s.id === set.parent_id);
    const name = plainText((parent ?? set).name);
    const match = levelPatterns.find(([pattern]) => pattern.test(name));
    if (match) found.add(match[1]);
  }
  return levelPatterns
    .map(([, tag]) => tag)
    .filter((tag) => found.has(tag))
    .join(' · ');
}

/** A common exam of the global overview: same start, discipline and length on one day. */
export function commonExams(sessions: readonly SurveillanceSession[]): SurveillanceSession[][] {
  const groups = new Map<string, SurveillanceSession[]>();
  for (const session of sessions) {
    const key = `${session.start_time}|${session.subject_id}|${session.duration_hours}`;
    groups.set(key, [...(groups.get(key) ?? []), session]);
  }
  return [...groups.values()];
}

/** "HH:MM" of a minute count. */
export function clockText(minutes: number): string {
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

/** "2 h" or "1 h 30" of a minute count. */
export function durationText(minutes: number): string {
  return minutes % 60 === 0
    ? `${minutes / 60} h`
    : `${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, '0')}`;
}

/**
 * The clock range of a period label such as "8h-9h", "08:00 – 09:30" or "10 H 15 - 11h";
 * null when it does not read or ends before it starts.
 */
export function labelInterval(label: string): Interval | null {
  const match = /^\s*(\d{1,2})\s*[hH:]\s*(\d{2})?\s*[-–]\s*(\d{1,2})\s*[hH:]\s*(\d{2})?\s*$/.exec(label);
  if (!match) return null;
  const start = Number(match[1]) * 60 + Number(match[2] ?? 0);
  const end = Number(match[3]) * 60 + Number(match[4] ?? 0);
  return end > start ? { start, end } : null;
}

export interface TeachingBlock extends Interval {
  label: string;
}

/** A teacher's lessons on one day of the weekly grid, from the last generated timetable. */
export function teachingBlocks(project: Institution, teacherId: string, dayIndex: number): TeachingBlock[] {
  const periods = project.time_grid.periods;
  const blocks: TeachingBlock[] = [];
  for (const placement of project.last_generation?.placements ?? []) {
    if (placement.start.day !== dayIndex) continue;
    const activity = project.activities.find((a) => a.id === placement.activity_id);
    if (!activity || !activity.teacher_ids.includes(teacherId)) continue;
    const length = activity.blocks[placement.block_index]?.duration ?? 1;
    const first = labelInterval(periods[placement.start.period]?.label ?? '');
    const last = labelInterval(periods[placement.start.period + length - 1]?.label ?? '');
    if (!first || !last || last.end <= first.start) continue;
    const subject = project.subjects.find((s) => s.id === activity.subject_id);
    blocks.push({ start: first.start, end: last.end, label: subject?.name ?? 'Cours' });
  }
  return blocks;
}

/** Where a date falls in the weekly grid's days, or -1. */
export function dayIndexOf(project: Institution, date: string): number {
  const weekday = weekdayOf(date);
  return project.time_grid.days.findIndex((day) => plainText(day) === weekday);
}

export { minutesOf };
