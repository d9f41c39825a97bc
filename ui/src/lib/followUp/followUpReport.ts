/**
 * The hours reports of the follow-up: the sessions of the school year (or part of it) for some
 * teachers or classes, and their hours due, given, lost, made up, cancelled, pending or still to
 * come, per teacher, subject or month. A session dated after today is due but neither given nor
 * lost, and the rates are shares of what was due up to today.
 */
import { isReadableDate, monthLabel, todayDate } from './civilDate';
import type { AttendanceException, AttendanceReason, Institution } from '../documentTypes';
import type { SessionStatus } from './followUp';
import { blockDuration, exceptionsOfBlock, followUpIndex, spanDatesOf } from './followUpIndex';

/** One session as the reports count it. */
export interface ReportSession {
  activityId: string;
  blockIndex: number;
  date: string;
  duration: number;
  subjectId: string;
  teacherIds: readonly string[];
  studentSetIds: readonly string[];
  status: SessionStatus;
  validated: boolean;
  exceptionId: string | null;
}

export interface HoursTally {
  /** The sessions still to come included. */
  dueHours: number;
  realizedHours: number;
  lostHours: number;
  madeUpHours: number;
  cancelledHours: number;
  pendingValidationHours: number;
  /** Due and dated after today, without a declaration waiting for validation. */
  upcomingHours: number;
  /** Percent with one decimal of what was due up to today; null when nothing was. */
  realizationRate: number | null;
  lossRate: number | null;
}

export interface HoursReportRow extends HoursTally {
  key: string;
  label: string;
}

/** Which sessions a report counts; what is left out does not narrow. */
export interface ReportFilter {
  /** Narrows the school year; both bounds included. */
  range?: { start: string; end: string };
  /** Only the courses this teacher gives. */
  teacherId?: string;
  /** Only the courses given to at least one of these student sets. */
  studentSetIds?: ReadonlySet<string>;
}

/** One placed block's course, as a report meets it. */
interface ReportedBlock {
  activityId: string;
  blockIndex: number;
  subjectId: string;
  teacherIds: readonly string[];
  studentSetIds: readonly string[];
  duration: number;
}

/**
 * Calls `visit` for each session a report counts, with its block and its exception, without making
 * a record per session: the rows add hours up straight from here.
 */
function forEachReportSession(
  project: Institution,
  filter: ReportFilter,
  visit: (block: ReportedBlock, date: string, exception: AttendanceException | undefined) => void,
): void {
  const index = followUpIndex(project);
  if (!index.configured) return;
  const { range, teacherId, studentSetIds: sets } = filter;
  const start = range && range.start > index.yearStart ? range.start : index.yearStart;
  const end = range && range.end < index.yearEnd ? range.end : index.yearEnd;
  if (start > end || !isReadableDate(start) || !isReadableDate(end)) return;
  index.spans.forEach((span, spanIndex) => {
    // Each date is counted on the timetable in force that day.
    const from = span.from > start ? span.from : start;
    if (span.until !== '' && span.until <= from) return;
    for (const placement of span.placements) {
      const activity = index.activities.get(placement.activity_id);
      if (!activity) continue;
      if (teacherId !== undefined && !activity.teacher_ids.includes(teacherId)) continue;
      if (sets !== undefined && !activity.student_set_ids.some((id) => sets.has(id))) continue;
      const block: ReportedBlock = {
        activityId: placement.activity_id,
        blockIndex: placement.block_index,
        subjectId: activity.subject_id,
        teacherIds: activity.teacher_ids,
        studentSetIds: activity.student_set_ids,
        duration: blockDuration(activity, placement.block_index),
      };
      const exceptions = exceptionsOfBlock(index, placement);
      for (const date of spanDatesOf(index, spanIndex, placement.start.day)) {
        if (date < start || date > end) continue;
        visit(block, date, exceptions?.get(date));
      }
    }
  });
}

/** The sessions a report counts: the school year, narrowed by the filter. */
export function reportSessions(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): ReportSession[] {
  const sessions: ReportSession[] = [];
  forEachReportSession(project, filter, (block, date, exception) => {
    sessions.push({
      activityId: block.activityId,
      blockIndex: block.blockIndex,
      date,
      duration: block.duration,
      subjectId: block.subjectId,
      teacherIds: block.teacherIds,
      studentSetIds: block.studentSetIds,
      status: exception?.status ?? (date > today ? 'Upcoming' : 'Held'),
      validated: exception?.validated ?? true,
      exceptionId: exception?.id ?? null,
    });
  });
  return sessions;
}

type TallyCounts = Omit<HoursTally, 'realizationRate' | 'lossRate'>;

function emptyCounts(): TallyCounts {
  return {
    dueHours: 0,
    realizedHours: 0,
    lostHours: 0,
    madeUpHours: 0,
    cancelledHours: 0,
    pendingValidationHours: 0,
    upcomingHours: 0,
  };
}

/**
 * Adds a session of `hours` whose declaration (if any) has `status` and waits or not; `upcoming`
 * when it is dated after today.
 */
function addToCounts(
  counts: TallyCounts,
  hours: number,
  status: SessionStatus,
  pending: boolean,
  upcoming: boolean,
): void {
  if (pending) {
    counts.dueHours += hours;
    counts.pendingValidationHours += hours;
  } else if (status === 'Cancelled') {
    counts.cancelledHours += hours;
  } else {
    counts.dueHours += hours;
    if (upcoming) {
      counts.upcomingHours += hours;
    } else if (status === 'Absent') {
      counts.lostHours += hours;
    } else {
      counts.realizedHours += hours;
      if (status === 'MadeUp') counts.madeUpHours += hours;
    }
  }
}

/** A share of the due hours in percent with one decimal, halves rounded up; null when nothing is due. */
function rate(part: number, due: number): number | null {
  return due === 0 ? null : Math.round((part / due) * 1000) / 10;
}

function withRates(counts: TallyCounts): HoursTally {
  const dueSoFar = counts.dueHours - counts.upcomingHours;
  return {
    ...counts,
    realizationRate: rate(counts.realizedHours, dueSoFar),
    lossRate: rate(counts.lostHours, dueSoFar),
  };
}

/** The hours of a list of report sessions. */
export function hoursTally(sessions: readonly ReportSession[], today: string = todayDate()): HoursTally {
  const counts = emptyCounts();
  for (const session of sessions) {
    const pending = session.exceptionId !== null && !session.validated;
    addToCounts(counts, session.duration, session.status, pending, session.date > today);
  }
  return withRates(counts);
}

/** The counts of the report's sessions under each key `visitKeys` hands to `count`, in first-met order. */
function countsByKey(
  project: Institution,
  filter: ReportFilter,
  today: string,
  visitKeys: (block: ReportedBlock, date: string, count: (key: string) => void) => void,
): Map<string, TallyCounts> {
  const groups = new Map<string, TallyCounts>();
  forEachReportSession(project, filter, (block, date, exception) => {
    const status = exception?.status ?? 'Held';
    const pending = exception !== undefined && !exception.validated;
    const upcoming = date > today;
    visitKeys(block, date, (key) => {
      let counts = groups.get(key);
      if (!counts) groups.set(key, (counts = emptyCounts()));
      addToCounts(counts, block.duration, status, pending, upcoming);
    });
  });
  return groups;
}

const frenchCollator = new Intl.Collator('fr');

/** A row per teacher of the project that has sessions, in the project's order. */
export function rowsByTeacher(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): HoursReportRow[] {
  const groups = countsByKey(project, filter, today, (block, _date, count) => {
    for (const id of block.teacherIds) count(id);
  });
  return project.teachers.flatMap((teacher) => {
    const counts = groups.get(teacher.id);
    return counts ? [{ key: teacher.id, label: teacher.name, ...withRates(counts) }] : [];
  });
}

/** A row per subject met, by name in French order ("?" for a subject that no longer exists). */
export function rowsBySubject(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): HoursReportRow[] {
  const names = new Map(project.subjects.map((subject) => [subject.id, subject.name]));
  const groups = countsByKey(project, filter, today, (block, _date, count) => count(block.subjectId));
  return [...groups]
    .map(([key, counts]) => ({ key, label: names.get(key) ?? '?', ...withRates(counts) }))
    .sort((a, b) => frenchCollator.compare(a.label, b.label));
}

/** A row per month of the session dates, in calendar order. */
export function rowsByMonth(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): HoursReportRow[] {
  const months = new Map<string, string>();
  const groups = countsByKey(project, filter, today, (_block, date, count) => {
    let month = months.get(date);
    if (month === undefined) months.set(date, (month = date.slice(0, 7)));
    count(month);
  });
  return [...groups]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([key, counts]) => ({ key, label: monthLabel(key), ...withRates(counts) }));
}

/** Every session of the report together: `key` "overall", `label` "Total". */
export function overallRow(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): HoursReportRow {
  const groups = countsByKey(project, filter, today, (_block, _date, count) => count('overall'));
  return { key: 'overall', label: 'Total', ...withRates(groups.get('overall') ?? emptyCounts()) };
}

/** The hours of the declarations of one reason ("none": declared without a reason). */
export interface ReasonRow {
  reason: AttendanceReason | 'none';
  /** Declarations counted as lost, made up, cancelled or pending. */
  count: number;
  hours: number;
  lostHours: number;
  madeUpHours: number;
  cancelledHours: number;
  pendingValidationHours: number;
}

/**
 * The report's declarations by reason, most hours first: the same sessions as its rows, so each
 * column adds up to the same column of `overallRow` (lost, made up, cancelled, pending). A
 * declaration made ahead for a session still to come is counted nowhere yet.
 */
export function reasonRows(
  project: Institution,
  filter: ReportFilter = {},
  today: string = todayDate(),
): ReasonRow[] {
  const rows = new Map<AttendanceReason | 'none', ReasonRow>();
  forEachReportSession(project, filter, (block, date, exception) => {
    if (!exception) return;
    const counts = emptyCounts();
    addToCounts(counts, block.duration, exception.status, !exception.validated, date > today);
    const hours =
      counts.lostHours + counts.madeUpHours + counts.cancelledHours + counts.pendingValidationHours;
    if (hours === 0) return;
    const reason = exception.reason ?? 'none';
    let row = rows.get(reason);
    if (!row) {
      row = {
        reason,
        count: 0,
        hours: 0,
        lostHours: 0,
        madeUpHours: 0,
        cancelledHours: 0,
        pendingValidationHours: 0,
      };
      rows.set(reason, row);
    }
    row.count += 1;
    row.hours += hours;
    row.lostHours += counts.lostHours;
    row.madeUpHours += counts.madeUpHours;
    row.cancelledHours += counts.cancelledHours;
    row.pendingValidationHours += counts.pendingValidationHours;
  });
  return [...rows.values()].sort((a, b) => b.hours - a.hours || (a.reason < b.reason ? -1 : 1));
}
