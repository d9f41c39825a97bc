/**
 * Every figure of the start page, computed from the project alone so that the page draws them and
 * nothing else. Nothing here is stored: the page recomputes the whole set when the project changes.
 */
import { longDateLabel, todayDate } from '../../lib/followUp/civilDate';
import type { Institution, Teacher } from '../../lib/documentTypes';
import {
  followUpSummary,
  overduePendingDays,
  sessionsOfDay,
  type FollowUpSummary,
} from '../../lib/followUp/followUp';
import { placedPercent } from '../../lib/placedPercent';

/** A declaration still waiting for validation this many days after its date is flagged. */
export const stalenessLimitDays = overduePendingDays;

const dayMs = 24 * 60 * 60 * 1000;

/** The UTC date of a moment, YYYY-MM-DD. */
export function utcDate(moment: Date): string {
  return moment.toISOString().slice(0, 10);
}

/** Declarations dated before this UTC date have waited longer than the limit. */
export function staleThreshold(now: Date): string {
  return utcDate(new Date(now.getTime() - stalenessLimitDays * dayMs));
}

export function staleDeclarationCount(project: Institution, now: Date): number {
  const threshold = staleThreshold(now);
  return project.attendance_exceptions.filter(
    (exception) => !exception.validated && exception.date < threshold,
  ).length;
}

export function classCount(project: Institution): number {
  return project.student_sets.filter((set) => set.level === 'Class').length;
}

/** Weekly hours per teacher: every block of every activity they teach, placed or not. */
export function assignedHours(project: Institution): Map<string, number> {
  const hours = new Map<string, number>();
  for (const activity of project.activities) {
    const total = activity.blocks.reduce((sum, block) => sum + block.duration, 0);
    for (const teacherId of activity.teacher_ids) hours.set(teacherId, (hours.get(teacherId) ?? 0) + total);
  }
  return hours;
}

export interface TeacherLoads {
  /** In stored order. */
  overloaded: Teacher[];
  underloadedCount: number;
  balancedCount: number;
  /** Teachers with official hours; the others are in no group. */
  declaredCount: number;
}

export function teacherLoads(project: Institution): TeacherLoads {
  const hours = assignedHours(project);
  const loads: TeacherLoads = { overloaded: [], underloadedCount: 0, balancedCount: 0, declaredCount: 0 };
  for (const teacher of project.teachers) {
    if (teacher.official_hours === null) continue;
    loads.declaredCount += 1;
    const assigned = hours.get(teacher.id) ?? 0;
    if (assigned > teacher.official_hours) loads.overloaded.push(teacher);
    else if (assigned < teacher.official_hours) loads.underloadedCount += 1;
    else loads.balancedCount += 1;
  }
  return loads;
}

export function unplacedCount(project: Institution): number {
  return project.last_generation?.unplaced_activity_ids.length ?? 0;
}

export type AlertTarget = { page: 'teachers' | 'attendance' | 'timetable' } | { teacherId: string };

export interface DashboardAlert {
  key: 'overloaded' | 'stale-validation' | 'unplaced' | 'schedule-stale';
  message: string;
  action: string;
  target: AlertTarget;
}

function overloadedAlert(overloaded: readonly Teacher[]): DashboardAlert {
  const n = overloaded.length;
  const names = overloaded
    .slice(0, 3)
    .map((teacher) => teacher.name)
    .join(', ');
  const others = n > 3 ? ` et ${n - 3} autre(s)` : '';
  return {
    key: 'overloaded',
    message: `${n} enseignant(s) en surcharge horaire : ${names}${others}.`,
    action: n === 1 ? 'Voir la fiche' : 'Voir les enseignants',
    target: n === 1 ? { teacherId: overloaded[0].id } : { page: 'teachers' },
  };
}

/** The alerts that need action, in the order the page lists them. */
export function dashboardAlerts(
  project: Institution,
  scheduleStale: boolean,
  now: Date,
  loads: TeacherLoads = teacherLoads(project),
): DashboardAlert[] {
  const alerts: DashboardAlert[] = [];
  if (loads.overloaded.length > 0) alerts.push(overloadedAlert(loads.overloaded));
  const stale = staleDeclarationCount(project, now);
  if (stale > 0) {
    alerts.push({
      key: 'stale-validation',
      message: `${stale} absence(s)/exception(s) en attente de validation depuis plus de ${stalenessLimitDays} jours.`,
      action: 'Valider maintenant',
      target: { page: 'attendance' },
    });
  }
  const unplaced = unplacedCount(project);
  if (unplaced > 0) {
    alerts.push({
      key: 'unplaced',
      message: `${unplaced} activité(s) non placée(s) dans l'emploi du temps généré.`,
      action: "Voir l'emploi du temps",
      target: { page: 'timetable' },
    });
  }
  if (scheduleStale && project.last_generation !== null) {
    alerts.push({
      key: 'schedule-stale',
      message:
        "L'emploi du temps a été modifié depuis sa dernière génération — les statistiques ci-dessous peuvent être obsolètes.",
      action: 'Régénérer',
      target: { page: 'timetable' },
    });
  }
  return alerts;
}

/** "Samedi 12 Décembre 2026": the long French date with every word capitalised. */
export function todayLabel(date: string): string {
  return longDateLabel(date).replace(
    /(^|\s)(\p{L})/gu,
    (_, space: string, letter: string) => space + letter.toUpperCase(),
  );
}

export interface TodayFigures {
  date: string;
  label: string;
  sessions: number;
  absent: number;
  madeUp: number;
  cancelled: number;
}

export function todayFigures(project: Institution, now: Date): TodayFigures {
  const date = utcDate(now);
  const sessions = sessionsOfDay(project, date);
  const count = (status: string) => sessions.filter((session) => session.status === status).length;
  return {
    date,
    label: todayLabel(date),
    sessions: sessions.length,
    absent: count('Absent'),
    madeUp: count('MadeUp'),
    cancelled: count('Cancelled'),
  };
}

/**
 * The realisation rate in percent: the hours given against those due up to today (the year's
 * sessions still to come are neither given nor lost yet); 0 when nothing was due.
 */
export function realisationRate(summary: FollowUpSummary): number {
  const dueSoFar = summary.dueHours - summary.upcomingHours;
  return dueSoFar <= 0 ? 0 : (summary.realizedHours / dueSoFar) * 100;
}

/** The progress bar's fill: the rate kept between 0 and 100. */
export function progressFill(rate: number): number {
  return Math.min(100, Math.max(0, rate));
}

export interface GenerationFigures {
  placedPercent: number;
  unplaced: number;
  softViolations: number;
}

export interface DashboardFigures {
  today: TodayFigures;
  alerts: DashboardAlert[];
  counts: { teachers: number; subjects: number; rooms: number; classes: number; activities: number };
  generation: GenerationFigures | null;
  followUp: FollowUpSummary;
  rate: number;
  loads: TeacherLoads;
}

export function dashboardFigures(project: Institution, scheduleStale: boolean, now: Date): DashboardFigures {
  const loads = teacherLoads(project);
  const generation = project.last_generation;
  const followUp = followUpSummary(project, todayDate(now));
  return {
    today: todayFigures(project, now),
    alerts: dashboardAlerts(project, scheduleStale, now, loads),
    counts: {
      teachers: project.teachers.length,
      subjects: project.subjects.length,
      rooms: project.rooms.length,
      classes: classCount(project),
      activities: project.activities.length,
    },
    generation:
      generation === null
        ? null
        : {
            placedPercent: placedPercent(generation.score, generation.unplaced_activity_ids.length),
            unplaced: generation.unplaced_activity_ids.length,
            softViolations: generation.soft_violations,
          },
    followUp,
    rate: realisationRate(followUp),
    loads,
  };
}
