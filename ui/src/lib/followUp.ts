/**
 * The follow-up of teaching over the school year: the weekly timetable (the last generation) turned
 * into the real sessions of each calendar date, and the hours due, given, lost, made up or waiting
 * for validation, per teacher and for the whole school. Pure reads of the project; the daily
 * follow-up page, the dashboard and the timetable page show the results. The hours reports are in
 * `followUpReport`, the calendar rules and lookups in `followUpIndex`.
 *
 * One period counts as one hour. A session without an attendance exception counts as held.
 */
import { weekdayOf } from './civilDate';
import type {
  AttendanceException,
  AttendanceReason,
  AttendanceStatus,
  GenerationResult,
  Institution,
  PlacedActivity,
} from './documentTypes';
import {
  blockDuration,
  datesOf,
  exceptionsOfBlock,
  followUpIndex,
  placementsOf,
  weekdayOfGridDay,
  type FollowUpIndex,
} from './followUpIndex';

/** A session's state on its date: its exception's status, or held when it has none. */
export type SessionStatus = AttendanceStatus | 'Held';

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
  dueHours: number;
  realizedHours: number;
  pendingAbsenceHours: number;
  pendingValidationHours: number;
  madeUpCount: number;
  /** By date; sessions of one date in placement order. */
  sessions: FollowUpSession[];
}

export interface ReasonShare {
  reason: AttendanceReason;
  count: number;
  hours: number;
}

export interface FollowUpSummary {
  configured: boolean;
  teacherCount: number;
  dueHours: number;
  realizedHours: number;
  pendingAbsenceHours: number;
  pendingValidationHours: number;
  madeUpCount: number;
  /** Most hours first. */
  reasonBreakdown: ReasonShare[];
}

/** The dashboard counts the declarations still pending this many days after their date. */
export const overduePendingDays = 7;

function sessionOn(
  placement: PlacedActivity,
  date: string,
  duration: number,
  exception: AttendanceException | undefined,
): FollowUpSession {
  return {
    activityId: placement.activity_id,
    blockIndex: placement.block_index,
    date,
    period: placement.start.period,
    duration,
    roomId: placement.room_id,
    status: exception?.status ?? 'Held',
    makeupDate: exception?.makeup_date ?? null,
    note: exception?.note ?? null,
    reason: exception?.reason ?? null,
    exceptionId: exception?.id ?? null,
    validated: exception?.validated ?? true,
  };
}

function emptyTeacherFollowUp(configured: boolean): TeacherFollowUp {
  return {
    configured,
    dueHours: 0,
    realizedHours: 0,
    pendingAbsenceHours: 0,
    pendingValidationHours: 0,
    madeUpCount: 0,
    sessions: [],
  };
}

/** Adds one session to a teacher's counts. */
function countSession(followUp: TeacherFollowUp, session: FollowUpSession): void {
  const hours = session.duration;
  if (session.exceptionId !== null && !session.validated) {
    followUp.dueHours += hours;
    followUp.pendingValidationHours += hours;
    return;
  }
  if (session.status === 'Cancelled') return;
  followUp.dueHours += hours;
  if (session.status === 'Absent') {
    followUp.pendingAbsenceHours += hours;
    return;
  }
  followUp.realizedHours += hours;
  if (session.status === 'MadeUp') followUp.madeUpCount += 1;
}

function buildTeacherFollowUps(project: Institution, index: FollowUpIndex): Map<string, TeacherFollowUp> {
  const followUps = new Map<string, TeacherFollowUp>();
  for (const teacher of project.teachers) followUps.set(teacher.id, emptyTeacherFollowUp(index.configured));
  if (!index.configured) return followUps;
  for (const placement of placementsOf(project)) {
    const activity = index.activities.get(placement.activity_id);
    if (!activity) continue;
    const owners = [...new Set(activity.teacher_ids)].flatMap((id) => followUps.get(id) ?? []);
    if (owners.length === 0) continue;
    const duration = blockDuration(activity, placement.block_index);
    const exceptions = exceptionsOfBlock(index, placement);
    for (const date of datesOf(index, index.yearStart, index.yearEnd, placement.start.day)) {
      const session = sessionOn(placement, date, duration, exceptions?.get(date));
      for (const owner of owners) owner.sessions.push(session);
    }
  }
  for (const followUp of followUps.values()) {
    // A stable sort: sessions of one date stay in placement order.
    followUp.sessions.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
    for (const session of followUp.sessions) countSession(followUp, session);
  }
  return followUps;
}

const followUpsByProject = new WeakMap<Institution, Map<string, TeacherFollowUp>>();

/**
 * The follow-up of every teacher of the project over the whole school year, by teacher id. Each
 * placement's sessions are made once, shared by the teachers of its course, and the whole is kept
 * for as long as the project lives.
 */
export function teacherFollowUps(project: Institution): ReadonlyMap<string, TeacherFollowUp> {
  let followUps = followUpsByProject.get(project);
  if (!followUps) {
    followUps = buildTeacherFollowUps(project, followUpIndex(project));
    followUpsByProject.set(project, followUps);
  }
  return followUps;
}

/** One teacher's follow-up over the whole school year (no session for an unknown teacher). */
export function teacherFollowUp(project: Institution, teacherId: string): TeacherFollowUp {
  return teacherFollowUps(project).get(teacherId) ?? emptyTeacherFollowUp(followUpIndex(project).configured);
}

/**
 * The sessions of the timetable on one date, by start period (ties in placement order). The year's
 * bounds and the non-teaching periods are not consulted; a text that is not a date has none.
 */
export function sessionsOfDay(project: Institution, date: string): FollowUpSession[] {
  const weekday = weekdayOf(date);
  if (weekday === null) return [];
  const index = followUpIndex(project);
  const sessions: FollowUpSession[] = [];
  for (const placement of placementsOf(project)) {
    if (weekdayOfGridDay(placement.start.day) !== weekday) continue;
    const activity = index.activities.get(placement.activity_id);
    if (!activity) continue;
    const exception = exceptionsOfBlock(index, placement)?.get(date);
    sessions.push(sessionOn(placement, date, blockDuration(activity, placement.block_index), exception));
  }
  return sessions.sort((a, b) => a.period - b.period);
}

/** Declarations by reason over every exception that has one, whatever its state; most hours first. */
function reasonBreakdown(project: Institution, index: FollowUpIndex): ReasonShare[] {
  const shares = new Map<AttendanceReason, ReasonShare>();
  for (const exception of project.attendance_exceptions) {
    if (exception.reason === null) continue;
    let share = shares.get(exception.reason);
    if (!share) shares.set(exception.reason, (share = { reason: exception.reason, count: 0, hours: 0 }));
    share.count += 1;
    share.hours += blockDuration(index.activities.get(exception.activity_id), exception.block_index);
  }
  return [...shares.values()].sort((a, b) => b.hours - a.hours);
}

/** The whole school: the teachers' follow-ups added up (a course of two teachers counts twice). */
export function followUpSummary(project: Institution): FollowUpSummary {
  const index = followUpIndex(project);
  const summary: FollowUpSummary = {
    configured: index.configured,
    teacherCount: project.teachers.length,
    dueHours: 0,
    realizedHours: 0,
    pendingAbsenceHours: 0,
    pendingValidationHours: 0,
    madeUpCount: 0,
    reasonBreakdown: [],
  };
  if (!index.configured) return summary;
  const followUps = teacherFollowUps(project);
  for (const teacher of project.teachers) {
    const followUp = followUps.get(teacher.id);
    if (!followUp) continue;
    summary.dueHours += followUp.dueHours;
    summary.realizedHours += followUp.realizedHours;
    summary.pendingAbsenceHours += followUp.pendingAbsenceHours;
    summary.pendingValidationHours += followUp.pendingValidationHours;
    summary.madeUpCount += followUp.madeUpCount;
  }
  summary.reasonBreakdown = reasonBreakdown(project, index);
  return summary;
}

/** A generation's placed share as a whole percent; never 100 while a block is unplaced. */
export function placementPercentage(result: GenerationResult): number {
  const percent = Math.round(result.score);
  return result.unplaced_activity_ids.length > 0 ? Math.min(percent, 99) : percent;
}
