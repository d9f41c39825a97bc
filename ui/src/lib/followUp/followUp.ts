/**
 * The follow-up of teaching over the school year: the weekly timetable in force on each date (the
 * last generation, or the one it replaced for a date before the replacement) turned into the real
 * sessions of each calendar date, and the hours due, given, lost, made up or waiting
 * for validation, per teacher and for the whole school. Pure reads of the project; the daily
 * follow-up page, the dashboard and the timetable page show the results. The hours reports are in
 * `followUpReport`, the calendar rules and lookups in `followUpIndex`.
 *
 * One period counts as one hour. A session without an attendance exception counts as held once its
 * date has come; one dated after today is still to come ("Upcoming"): due, but neither given nor
 * lost. Every operation takes today's date, the computer's own by default.
 */
import { todayDate, weekdayOf } from './civilDate';
import type {
  AttendanceException,
  AttendanceReason,
  AttendanceStatus,
  Institution,
  PlacedActivity,
} from '../documentTypes';
import {
  blockDuration,
  exceptionsOfBlock,
  followUpIndex,
  placementsOn,
  spanDatesOf,
  weekdayOfGridDay,
  type ExceptionsByDate,
  type FollowUpIndex,
} from './followUpIndex';

/**
 * A session's state on its date: its exception's status; without one, held, or upcoming when it is
 * dated after today.
 */
export type SessionStatus = AttendanceStatus | 'Held' | 'Upcoming';

/** One session of the timetable on one date, as the teacher and day views show it. */
export interface FollowUpSession {
  activityId: string;
  blockIndex: number;
  date: string;
  /** The placement's start period. */
  period: number;
  duration: number;
  roomId: string | null;
  status: SessionStatus;
  makeupDate: string | null;
  note: string | null;
  reason: AttendanceReason | null;
  exceptionId: string | null;
  /** False while the declaration waits for confirmation; true without an exception. */
  validated: boolean;
}

export interface TeacherFollowUp {
  /** The school year has both bounds. */
  configured: boolean;
  /** Over the whole year, the sessions still to come included. */
  dueHours: number;
  /** Held or made up, up to today. */
  realizedHours: number;
  /** Due and dated after today, without a declaration waiting for validation. */
  upcomingHours: number;
  pendingAbsenceHours: number;
  pendingValidationHours: number;
  madeUpCount: number;
  /** By date; sessions of one date in placement order. */
  sessions: FollowUpSession[];
}

export interface FollowUpSummary {
  configured: boolean;
  teacherCount: number;
  dueHours: number;
  realizedHours: number;
  upcomingHours: number;
  pendingAbsenceHours: number;
  pendingValidationHours: number;
  madeUpCount: number;
}

/** The dashboard counts the declarations still pending this many days after their date. */
export const overduePendingDays = 7;

function sessionOn(
  placement: PlacedActivity,
  date: string,
  duration: number,
  exception: AttendanceException | undefined,
  today: string,
): FollowUpSession {
  return {
    activityId: placement.activity_id,
    blockIndex: placement.block_index,
    date,
    period: placement.start.period,
    duration,
    roomId: placement.room_id,
    status: exception?.status ?? (date > today ? 'Upcoming' : 'Held'),
    makeupDate: exception?.makeup_date ?? null,
    note: exception?.note ?? null,
    reason: exception?.reason ?? null,
    exceptionId: exception?.id ?? null,
    validated: exception?.validated ?? true,
  };
}

/**
 * A placed block that a teacher gives, with the dates of the year it counts: those of its
 * timetable's span (a block of two timetables is two of these, on dates that never meet).
 */
interface TaughtBlock {
  placement: PlacedActivity;
  duration: number;
  dates: readonly string[];
  dateSet: ReadonlySet<string>;
  exceptions: ExceptionsByDate | undefined;
}

type FollowUpCounts = Omit<TeacherFollowUp, 'configured' | 'sessions'>;

/** How many of the dates, in ascending order, come on or before today. */
function datesUpTo(dates: readonly string[], today: string): number {
  let low = 0;
  let high = dates.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (dates[middle] <= today) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * A teacher's counts without a record per session: each block's dates count as held up to today
 * and as upcoming after it, then each exception met on one of them moves its hours where its
 * status says. A session after today is neither given nor lost, whatever was declared for it.
 */
function countBlocks(blocks: readonly TaughtBlock[], today: string): FollowUpCounts {
  const counts = {
    dueHours: 0,
    realizedHours: 0,
    upcomingHours: 0,
    pendingAbsenceHours: 0,
    pendingValidationHours: 0,
    madeUpCount: 0,
  };
  for (const block of blocks) {
    const hours = block.duration;
    const past = datesUpTo(block.dates, today);
    counts.dueHours += hours * block.dates.length;
    counts.realizedHours += hours * past;
    counts.upcomingHours += hours * (block.dates.length - past);
    block.exceptions?.forEach((exception, date) => {
      if (!block.dateSet.has(date)) return;
      const upcoming = date > today;
      const counted = upcoming ? 'upcomingHours' : 'realizedHours';
      if (!exception.validated) {
        counts[counted] -= hours;
        counts.pendingValidationHours += hours;
      } else if (exception.status === 'Cancelled') {
        counts.dueHours -= hours;
        counts[counted] -= hours;
      } else if (upcoming) {
        return;
      } else if (exception.status === 'Absent') {
        counts.realizedHours -= hours;
        counts.pendingAbsenceHours += hours;
      } else {
        counts.madeUpCount += 1;
      }
    });
  }
  return counts;
}

/** Sessions made with their block's position, sorted by date, then block (placement) order. */
function sessionsInOrder(
  blocks: readonly TaughtBlock[],
  datesOfBlock: (block: TaughtBlock) => Iterable<string>,
  today: string,
) {
  const made: { position: number; session: FollowUpSession }[] = [];
  blocks.forEach((block, position) => {
    for (const date of datesOfBlock(block)) {
      made.push({
        position,
        session: sessionOn(block.placement, date, block.duration, block.exceptions?.get(date), today),
      });
    }
  });
  made.sort((a, b) =>
    a.session.date < b.session.date ? -1 : a.session.date > b.session.date ? 1 : a.position - b.position,
  );
  return made.map((entry) => entry.session);
}

interface TeacherYear {
  followUp: TeacherFollowUp;
  /** The sessions that carry a declaration, in the order of `followUp.sessions`. */
  declared: () => FollowUpSession[];
}

/** A teacher's year: counted at once, its sessions made only when first asked for. */
function teacherYear(configured: boolean, blocks: readonly TaughtBlock[], today: string): TeacherYear {
  let sessions: FollowUpSession[] | null = null;
  let declared: FollowUpSession[] | null = null;
  return {
    followUp: {
      configured,
      ...countBlocks(blocks, today),
      get sessions() {
        return (sessions ??= sessionsInOrder(blocks, (block) => block.dates, today));
      },
    },
    declared: () =>
      (declared ??= sessionsInOrder(
        blocks,
        (block) => [...(block.exceptions?.keys() ?? [])].filter((date) => block.dateSet.has(date)),
        today,
      )),
  };
}

function buildTeacherYears(
  project: Institution,
  index: FollowUpIndex,
  today: string,
): Map<string, TeacherYear> {
  const blocksByTeacher = new Map<string, TaughtBlock[]>(project.teachers.map((teacher) => [teacher.id, []]));
  const dateSets = new Map<string, ReadonlySet<string>>();
  const spans = index.configured ? index.spans : [];
  spans.forEach((span, spanIndex) => {
    for (const placement of span.placements) {
      const activity = index.activities.get(placement.activity_id);
      if (!activity) continue;
      const owners = [...new Set(activity.teacher_ids)].flatMap((id) => {
        const blocks = blocksByTeacher.get(id);
        return blocks ? [blocks] : [];
      });
      if (owners.length === 0) continue;
      const day = placement.start.day;
      const dates = spanDatesOf(index, spanIndex, day);
      if (dates.length === 0) continue;
      const key = `${spanIndex}|${day}`;
      let dateSet = dateSets.get(key);
      if (!dateSet) dateSets.set(key, (dateSet = new Set(dates)));
      const block: TaughtBlock = {
        placement,
        duration: blockDuration(activity, placement.block_index),
        dates,
        dateSet,
        exceptions: exceptionsOfBlock(index, placement),
      };
      for (const owner of owners) owner.push(block);
    }
  });
  const years = new Map<string, TeacherYear>();
  for (const [id, blocks] of blocksByTeacher) years.set(id, teacherYear(index.configured, blocks, today));
  return years;
}

let latest: { project: Institution; today: string; years: Map<string, TeacherYear> } | null = null;

/**
 * Every teacher's year, computed once for the latest project and day (the page, its dialogs and
 * the dashboard share it).
 */
function teacherYears(project: Institution, today: string): Map<string, TeacherYear> {
  if (latest?.project !== project || latest.today !== today)
    latest = { project, today, years: buildTeacherYears(project, followUpIndex(project), today) };
  return latest.years;
}

/** The follow-up of every teacher of the project over the whole school year, by teacher id. */
export function teacherFollowUps(
  project: Institution,
  today: string = todayDate(),
): ReadonlyMap<string, TeacherFollowUp> {
  return new Map([...teacherYears(project, today)].map(([id, year]) => [id, year.followUp]));
}

function emptyTeacherFollowUp(configured: boolean): TeacherFollowUp {
  return {
    configured,
    dueHours: 0,
    realizedHours: 0,
    upcomingHours: 0,
    pendingAbsenceHours: 0,
    pendingValidationHours: 0,
    madeUpCount: 0,
    sessions: [],
  };
}

/** One teacher's follow-up over the whole school year (no session for an unknown teacher). */
export function teacherFollowUp(
  project: Institution,
  teacherId: string,
  today: string = todayDate(),
): TeacherFollowUp {
  return (
    teacherYears(project, today).get(teacherId)?.followUp ??
    emptyTeacherFollowUp(followUpIndex(project).configured)
  );
}

/**
 * A teacher's sessions that carry a declaration (absent, made up, cancelled, pending), as they stand
 * in the teacher's follow-up, without making the others.
 */
export function declaredSessions(
  project: Institution,
  teacherId: string,
  today: string = todayDate(),
): FollowUpSession[] {
  return teacherYears(project, today).get(teacherId)?.declared() ?? [];
}

/**
 * The sessions of the timetable in force on one date, by start period (ties in placement order). The year's
 * bounds and the non-teaching periods are not consulted; a text that is not a date has none.
 */
export function sessionsOfDay(
  project: Institution,
  date: string,
  today: string = todayDate(),
): FollowUpSession[] {
  const weekday = weekdayOf(date);
  if (weekday === null) return [];
  const index = followUpIndex(project);
  const sessions: FollowUpSession[] = [];
  for (const placement of placementsOn(project, date)) {
    if (weekdayOfGridDay(placement.start.day) !== weekday) continue;
    const activity = index.activities.get(placement.activity_id);
    if (!activity) continue;
    const exception = exceptionsOfBlock(index, placement)?.get(date);
    sessions.push(
      sessionOn(placement, date, blockDuration(activity, placement.block_index), exception, today),
    );
  }
  return sessions.sort((a, b) => a.period - b.period);
}

/** The whole school: the teachers' follow-ups added up (a course of two teachers counts twice). */
export function followUpSummary(project: Institution, today: string = todayDate()): FollowUpSummary {
  const index = followUpIndex(project);
  const summary: FollowUpSummary = {
    configured: index.configured,
    teacherCount: project.teachers.length,
    dueHours: 0,
    realizedHours: 0,
    upcomingHours: 0,
    pendingAbsenceHours: 0,
    pendingValidationHours: 0,
    madeUpCount: 0,
  };
  if (!index.configured) return summary;
  const years = teacherYears(project, today);
  for (const teacher of project.teachers) {
    const followUp = years.get(teacher.id)?.followUp;
    if (!followUp) continue;
    summary.dueHours += followUp.dueHours;
    summary.realizedHours += followUp.realizedHours;
    summary.upcomingHours += followUp.upcomingHours;
    summary.pendingAbsenceHours += followUp.pendingAbsenceHours;
    summary.pendingValidationHours += followUp.pendingValidationHours;
    summary.madeUpCount += followUp.madeUpCount;
  }
  return summary;
}
