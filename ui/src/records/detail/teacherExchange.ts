import type { Activity, Institution, Teacher } from '../../lib/documentTypes';
import { nameOr, weeklyHours, type Lookups } from '../shared/lookups';

/** The other teachers who may take over a course: those who teach its subject. */
export function exchangePartners(
  teachers: readonly Teacher[],
  activity: Activity,
  teacherId: string,
): Teacher[] {
  return teachers.filter(
    (teacher) => teacher.id !== teacherId && teacher.subject_ids.includes(activity.subject_id),
  );
}

/**
 * Why `offered` cannot be exchanged with `own`, or null when it can: the backend only exchanges
 * teachers between courses of one subject and the same weekly hours.
 */
export function exchangeBlocker(own: Activity, offered: Activity): string | null {
  if (offered.subject_id !== own.subject_id) return 'Discipline différente';
  if (weeklyHours(offered) !== weeklyHours(own)) return 'Volume horaire différent';
  return null;
}

export interface PlacedSession {
  /** Day and period, as "Lundi · 8h-9h". */
  slot: string;
  /** The session's length, as "2h". */
  length: string;
}

/** Where the last timetable placed a course's sessions, in the week's order. */
export function placedSessions(project: Institution, activity: Activity): PlacedSession[] {
  const { days, periods } = project.time_grid;
  return (project.last_generation?.placements ?? [])
    .filter((placement) => placement.activity_id === activity.id)
    .sort((a, b) => a.start.day - b.start.day || a.start.period - b.start.period)
    .map((placement) => {
      const day = days[placement.start.day] ?? `Jour ${placement.start.day + 1}`;
      const period = periods[placement.start.period]?.label ?? '?';
      const duration = activity.blocks[placement.block_index]?.duration ?? 1;
      return { slot: `${day} · ${period}`, length: `${duration}h` };
    });
}

/** A course's classes joined by ", ", "?" for unknown ones, or "Aucune classe". */
export function classNames(activity: Activity, lookups: Lookups): string {
  const names = activity.student_set_ids.map((id) => nameOr(lookups.setById, id));
  return names.length > 0 ? names.join(', ') : 'Aucune classe';
}
