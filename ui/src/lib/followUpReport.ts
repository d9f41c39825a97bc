/**
 * The hours reports of the follow-up: the sessions of the school year (or part of it) for some
 * teachers or classes, and their hours due, given, lost, made up, cancelled or pending, per
 * teacher, subject or month.
 */
import { isReadableDate, monthLabel } from './civilDate';
import type { Institution } from './documentTypes';
import type { SessionStatus } from './followUp';
import { blockDuration, datesOf, exceptionsOfBlock, followUpIndex, placementsOf } from './followUpIndex';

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
  dueHours: number;
  realizedHours: number;
  lostHours: number;
  madeUpHours: number;
  cancelledHours: number;
  pendingValidationHours: number;
  /** Percent with one decimal; null when nothing is due. */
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

/** The sessions a report counts: the school year, narrowed by the filter. */
export function reportSessions(project: Institution, filter: ReportFilter = {}): ReportSession[] {
  const index = followUpIndex(project);
  if (!index.configured) return [];
  const { range, teacherId, studentSetIds: sets } = filter;
  const start = range && range.start > index.yearStart ? range.start : index.yearStart;
  const end = range && range.end < index.yearEnd ? range.end : index.yearEnd;
  if (start > end || !isReadableDate(start) || !isReadableDate(end)) return [];
  const sessions: ReportSession[] = [];
  for (const placement of placementsOf(project)) {
    const activity = index.activities.get(placement.activity_id);
    if (!activity) continue;
    if (teacherId !== undefined && !activity.teacher_ids.includes(teacherId)) continue;
    if (sets !== undefined && !activity.student_set_ids.some((id) => sets.has(id))) continue;
    const duration = blockDuration(activity, placement.block_index);
    const exceptions = exceptionsOfBlock(index, placement);
    for (const date of datesOf(index, start, end, placement.start.day)) {
      const exception = exceptions?.get(date);
      sessions.push({
        activityId: placement.activity_id,
        blockIndex: placement.block_index,
        date,
        duration,
        subjectId: activity.subject_id,
        teacherIds: activity.teacher_ids,
        studentSetIds: activity.student_set_ids,
        status: exception?.status ?? 'Held',
        validated: exception?.validated ?? true,
        exceptionId: exception?.id ?? null,
      });
    }
  }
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
  };
}

function addToCounts(counts: TallyCounts, session: ReportSession): void {
  const hours = session.duration;
  if (session.exceptionId !== null && !session.validated) {
    counts.dueHours += hours;
    counts.pendingValidationHours += hours;
  } else if (session.status === 'Cancelled') {
    counts.cancelledHours += hours;
  } else {
    counts.dueHours += hours;
    if (session.status === 'Absent') {
      counts.lostHours += hours;
    } else {
      counts.realizedHours += hours;
      if (session.status === 'MadeUp') counts.madeUpHours += hours;
    }
  }
}

/** A share of the due hours in percent with one decimal, halves rounded up; null when nothing is due. */
function rate(part: number, due: number): number | null {
  return due === 0 ? null : Math.round((part / due) * 1000) / 10;
}

function withRates(counts: TallyCounts): HoursTally {
  return {
    ...counts,
    realizationRate: rate(counts.realizedHours, counts.dueHours),
    lossRate: rate(counts.lostHours, counts.dueHours),
  };
}

/** The hours of a list of report sessions. */
export function hoursTally(sessions: readonly ReportSession[]): HoursTally {
  const counts = emptyCounts();
  for (const session of sessions) addToCounts(counts, session);
  return withRates(counts);
}

/** Counts of the sessions grouped by the keys each one gives, in first-met order. */
function countsByKeys(
  sessions: readonly ReportSession[],
  keysOf: (session: ReportSession) => readonly string[],
): Map<string, TallyCounts> {
  const groups = new Map<string, TallyCounts>();
  for (const session of sessions) {
    for (const key of keysOf(session)) {
      let counts = groups.get(key);
      if (!counts) groups.set(key, (counts = emptyCounts()));
      addToCounts(counts, session);
    }
  }
  return groups;
}

const frenchCollator = new Intl.Collator('fr');

/** A row per teacher of the project that has sessions, in the project's order. */
export function teacherRows(project: Institution, sessions: readonly ReportSession[]): HoursReportRow[] {
  const groups = countsByKeys(sessions, (session) => session.teacherIds);
  return project.teachers.flatMap((teacher) => {
    const counts = groups.get(teacher.id);
    return counts ? [{ key: teacher.id, label: teacher.name, ...withRates(counts) }] : [];
  });
}

/** A row per subject met, by name in French order ("?" for a subject that no longer exists). */
export function subjectRows(project: Institution, sessions: readonly ReportSession[]): HoursReportRow[] {
  const names = new Map(project.subjects.map((subject) => [subject.id, subject.name]));
  const groups = countsByKeys(sessions, (session) => [session.subjectId]);
  return [...groups]
    .map(([key, counts]) => ({ key, label: names.get(key) ?? '?', ...withRates(counts) }))
    .sort((a, b) => frenchCollator.compare(a.label, b.label));
}

/** A row per month of the session dates, in calendar order. */
export function monthRows(sessions: readonly ReportSession[]): HoursReportRow[] {
  const groups = countsByKeys(sessions, (session) => [session.date.slice(0, 7)]);
  return [...groups]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([key, counts]) => ({ key, label: monthLabel(key), ...withRates(counts) }));
}

/** The row of every session together. */
export function totalRow(sessions: readonly ReportSession[]): HoursReportRow {
  return { key: 'overall', label: 'Total', ...hoursTally(sessions) };
}

export function rowsByTeacher(project: Institution, filter: ReportFilter = {}): HoursReportRow[] {
  return teacherRows(project, reportSessions(project, filter));
}

export function rowsBySubject(project: Institution, filter: ReportFilter = {}): HoursReportRow[] {
  return subjectRows(project, reportSessions(project, filter));
}

export function rowsByMonth(project: Institution, filter: ReportFilter = {}): HoursReportRow[] {
  return monthRows(reportSessions(project, filter));
}

export function overallRow(project: Institution, filter: ReportFilter = {}): HoursReportRow {
  return totalRow(reportSessions(project, filter));
}
