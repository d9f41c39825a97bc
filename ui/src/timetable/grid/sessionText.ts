import type {
  Activity,
  Institution,
  PlacedActivity,
  Room,
  StudentSet,
  Subject,
  Teacher,
} from '../../lib/documentTypes';
import { type EntityKind, namesOf } from './gridTables';

/** The records by id, built once per project for every name a grid writes. */
export interface Lookups {
  subjects: Map<string, Subject>;
  teachers: Map<string, Teacher>;
  studentSets: Map<string, StudentSet>;
  rooms: Map<string, Room>;
}

export function makeLookups(project: Institution): Lookups {
  const byId = <T extends { id: string }>(records: readonly T[]) => new Map(records.map((r) => [r.id, r]));
  return {
    subjects: byId(project.subjects),
    teachers: byId(project.teachers),
    studentSets: byId(project.student_sets),
    rooms: byId(project.rooms),
  };
}

function shortNames(ids: readonly string[], teachers: Map<string, Teacher>): string {
  return ids
    .flatMap((id) => {
      const teacher = teachers.get(id);
      return teacher ? [teacher.short_name] : [];
    })
    .join(', ');
}

/** The lines written on a placed session: the first in bold. */
export function sessionLines(
  project: Institution,
  lookups: Lookups,
  kind: EntityKind,
  activity: Activity,
  placement: PlacedActivity,
  duration: number,
): string[] {
  const subject = lookups.subjects.get(activity.subject_id)?.name ?? '?';
  const classes = namesOf(activity.student_set_ids, lookups.studentSets).join(', ');
  const teachers = shortNames(activity.teacher_ids, lookups.teachers);
  const lines =
    kind === 'teacher'
      ? [classes, subject]
      : kind === 'room'
        ? [subject, `${classes} — ${teachers}`]
        : [subject, teachers];
  if (placement.room_id !== null) {
    const room = lookups.rooms.get(placement.room_id);
    if (room) lines.push(room.name);
  }
  if (duration > 1) {
    const periods = project.time_grid.periods;
    const start = periods[placement.start.period]?.label ?? '';
    const last = periods[Math.min(placement.start.period + duration - 1, periods.length - 1)]?.label ?? '';
    lines.push(`${start} → ${last}`);
  }
  return lines;
}

/** The detail of an unplaced chip after its subject. */
export function chipDetail(lookups: Lookups, kind: EntityKind, activity: Activity): string {
  const classes = namesOf(activity.student_set_ids, lookups.studentSets).join(', ');
  const teachers = shortNames(activity.teacher_ids, lookups.teachers);
  if (kind === 'teacher') return classes;
  if (kind === 'class') return teachers;
  return [classes, teachers].filter((part) => part !== '').join(' — ');
}
