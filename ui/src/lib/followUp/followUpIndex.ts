/**
 * The calendar rules of the follow-up (which dates a weekly session falls on between two bounds,
 * outside the non-teaching periods) and its lookups, built once per project.
 */
import { dateOfDay, dayNumber, weekdayOf, weekdayOfDay } from './civilDate';
import type {
  Activity,
  AttendanceException,
  Institution,
  NonTeachingPeriod,
  PlacedActivity,
  ReplacedTimetable,
} from '../documentTypes';

/** Whether the date lies in one of the periods, both ends included. */
export function isInNonTeachingPeriod(date: string, periods: readonly NonTeachingPeriod[]): boolean {
  return periods.some((period) => period.start_date <= date && date <= period.end_date);
}

/** The weekday (Sunday 0) of a grid day: day 0 of the grid is Monday. */
export function weekdayOfGridDay(gridDay: number): number {
  return (gridDay + 1) % 7;
}

/** Whether the date falls on the grid day (false for a text that is not a date). */
export function isOnGridDay(date: string, gridDay: number): boolean {
  return weekdayOf(date) === weekdayOfGridDay(gridDay);
}

/** The dates of the grid day's weekday from start to end, both included, outside the periods. */
export function weeklyDates(
  start: string,
  end: string,
  gridDay: number,
  periods: readonly NonTeachingPeriod[],
): string[] {
  const first = dayNumber(start);
  const last = dayNumber(end);
  if (first === null || last === null || first > last) return [];
  const offset = (weekdayOfGridDay(gridDay) - weekdayOfDay(first) + 7) % 7;
  const dates: string[] = [];
  for (let day = first + offset; day <= last; day += 7) {
    const date = dateOfDay(day);
    if (!isInNonTeachingPeriod(date, periods)) dates.push(date);
  }
  return dates;
}

/** Whether the school year has both bounds, so that the follow-up can count. */
export function isFollowUpConfigured(project: Institution): boolean {
  const { year_start_date: start, year_end_date: end } = project.calendar;
  return start !== null && start !== '' && end !== null && end !== '';
}

export type ExceptionsByDate = Map<string, AttendanceException>;

/**
 * A timetable and the dates it counts: from `from` to the day before `until`; "" for no bound.
 * The current timetable counts from the last replacement on; each replaced one up to the date its
 * successor took over, so a new timetable in the middle of the year leaves the past as it was.
 */
export interface TimetableSpan {
  placements: readonly PlacedActivity[];
  from: string;
  until: string;
}

/** Whether the span counts the date. */
export function spanHolds(span: TimetableSpan, date: string): boolean {
  return span.from <= date && (span.until === '' || date < span.until);
}

/** The project's timetables over time, oldest first; a replacement that covers no date is left out. */
export function timetableSpans(project: Institution): TimetableSpan[] {
  const spans: TimetableSpan[] = [];
  let from = '';
  // Documents written before replaced timetables were kept have none.
  for (const replaced of (project.replaced_timetables as ReplacedTimetable[] | undefined) ?? []) {
    if (replaced.replaced_on <= from) continue;
    spans.push({ placements: replaced.placements, from, until: replaced.replaced_on });
    from = replaced.replaced_on;
  }
  spans.push({ placements: project.last_generation?.placements ?? [], from, until: '' });
  return spans;
}

export interface FollowUpIndex {
  project: Institution;
  configured: boolean;
  /** The school year's bounds ("" when absent). */
  yearStart: string;
  yearEnd: string;
  activities: Map<string, Activity>;
  spans: TimetableSpan[];
  /** activity id → block index → date → the first exception of the project's list. */
  exceptions: Map<string, Map<number, ExceptionsByDate>>;
  datesCache: Map<string, string[]>;
  spanDatesCache: Map<string, string[]>;
}

// The store never changes a project in place (each command answer is a new one), so the lookups
// of a project hold for as long as it lives. Only the latest project's are kept: the undo history
// holds up to 50 projects, and their lookups would stay with them.
let latest: FollowUpIndex | null = null;

export function followUpIndex(project: Institution): FollowUpIndex {
  if (latest?.project === project) return latest;
  const activities = new Map<string, Activity>();
  for (const activity of project.activities) {
    if (!activities.has(activity.id)) activities.set(activity.id, activity);
  }
  const exceptions = new Map<string, Map<number, ExceptionsByDate>>();
  for (const exception of project.attendance_exceptions) {
    let blocks = exceptions.get(exception.activity_id);
    if (!blocks) exceptions.set(exception.activity_id, (blocks = new Map()));
    let dates = blocks.get(exception.block_index);
    if (!dates) blocks.set(exception.block_index, (dates = new Map()));
    if (!dates.has(exception.date)) dates.set(exception.date, exception);
  }
  const index: FollowUpIndex = {
    project,
    configured: isFollowUpConfigured(project),
    yearStart: project.calendar.year_start_date ?? '',
    yearEnd: project.calendar.year_end_date ?? '',
    activities,
    spans: timetableSpans(project),
    exceptions,
    datesCache: new Map(),
    spanDatesCache: new Map(),
  };
  latest = index;
  return index;
}

/** The weekly dates of a grid day from start to end, each list computed once per project. */
export function datesOf(index: FollowUpIndex, start: string, end: string, gridDay: number): string[] {
  const key = `${start}|${end}|${gridDay}`;
  let dates = index.datesCache.get(key);
  if (!dates) {
    dates = weeklyDates(start, end, gridDay, index.project.calendar.non_teaching_periods);
    index.datesCache.set(key, dates);
  }
  return dates;
}

/** The dates of the school year on a grid day that the span counts, each list computed once per project. */
export function spanDatesOf(index: FollowUpIndex, spanIndex: number, gridDay: number): string[] {
  const key = `${spanIndex}|${gridDay}`;
  let dates = index.spanDatesCache.get(key);
  if (!dates) {
    const span = index.spans[spanIndex];
    const yearDates = datesOf(index, index.yearStart, index.yearEnd, gridDay);
    dates =
      span.from === '' && span.until === '' ? yearDates : yearDates.filter((date) => spanHolds(span, date));
    index.spanDatesCache.set(key, dates);
  }
  return dates;
}

/** A block's periods; 1 for a block its course no longer has, or a course that is gone. */
export function blockDuration(activity: Activity | undefined, blockIndex: number): number {
  return activity?.blocks[blockIndex]?.duration ?? 1;
}

/** The exceptions of a placed block, by date. */
export function exceptionsOfBlock(
  index: FollowUpIndex,
  placement: PlacedActivity,
): ExceptionsByDate | undefined {
  return index.exceptions.get(placement.activity_id)?.get(placement.block_index);
}

/** The placements of the timetable in force on the date: the one of its span. */
export function placementsOn(project: Institution, date: string): readonly PlacedActivity[] {
  const { spans } = followUpIndex(project);
  return (spans.find((span) => spanHolds(span, date)) ?? spans[spans.length - 1]).placements;
}
