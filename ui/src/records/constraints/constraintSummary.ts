import type { Activity, ConstraintKind, TimeGrid } from '../../lib/documentTypes';
import { nameOr, type Lookups } from '../shared/lookups';
import { kindRow, type KindRow } from './constraintKinds';
import { kindParts } from './constraintFields';

export interface SummaryContext {
  lookups: Lookups;
  grid: TimeGrid;
}

export const dayName = (grid: TimeGrid, day: number) => grid.days[day] ?? `jour ${day + 1}`;
export const periodName = (grid: TimeGrid, period: number) =>
  grid.periods[period]?.label ?? `créneau ${period + 1}`;

/** "Mathématiques — 6ème A, 6ème B (Awa Diop)". */
export function activityDescription(activity: Activity | undefined, lookups: Lookups): string {
  if (!activity) return '?';
  const sets = activity.student_set_ids.map((id) => nameOr(lookups.setById, id)).join(', ');
  const teachers = activity.teacher_ids.map((id) => nameOr(lookups.teacherById, id)).join(', ');
  return `${nameOr(lookups.subjectById, activity.subject_id)} — ${sets}${teachers === '' ? '' : ` (${teachers})`}`;
}

/** The two teacher-page kinds, as the constraints page lists them. */
const teacherPageLabels: Partial<Record<string, string>> = {
  TeacherSubjectAvoidSlots: 'Préférence horaire pour une matière (souple)',
  TeacherStudentSetAvoidSlots: 'Préférence horaire pour une classe (souple)',
};

export function kindLabel(kind: ConstraintKind): string {
  const { name } = kindParts(kind);
  return kindRow(name)?.label ?? teacherPageLabels[name] ?? name;
}

const blockedKinds = new Set([
  'TeacherNotAvailable',
  'StudentSetNotAvailable',
  'RoomNotAvailable',
  'SubjectAvoidSlots',
]);

function targetName(row: KindRow, fields: Record<string, unknown>, lookups: Lookups): string {
  const id = (key: string) => fields[key] as string | undefined;
  if (row.target === 'teacher') return nameOr(lookups.teacherById, id('teacher_id'));
  if (row.target === 'studentSet') return nameOr(lookups.setById, id('student_set_id'));
  if (row.target === 'room') return nameOr(lookups.roomById, id('room_id'));
  return nameOr(lookups.subjectById, id('subject_id'));
}

/** One line saying what a rule asks, with the names of what it is about. */
export function constraintSummary(kind: ConstraintKind, { lookups, grid }: SummaryContext): string {
  const { name, fields } = kindParts(kind);
  const number = (key: string) => String(fields[key] ?? 0);
  const slotCount = Array.isArray(fields.slots) ? fields.slots.length : 0;
  const activity = (key: string) =>
    activityDescription(lookups.activityById.get(fields[key] as string), lookups);
  switch (name) {
    case 'SubjectTeachersDayOff': {
      const subjects = ((fields.subject_ids as string[]) ?? []).map((id) => nameOr(lookups.subjectById, id));
      return `${subjects.join(', ')} — libres le ${dayName(grid, fields.day as number)}`;
    }
    case 'AllTeachersMinDaysOff':
      return `Tous les enseignants — au moins ${number('min_days_off')} jour(s) libre(s)`;
    case 'AllTeachersMinHoursPerDay':
      return `Tous les enseignants — au moins ${number('min')}h les jours de présence`;
    case 'AllTeachersMaxHolesPerDay':
      return `Tous les enseignants — ${number('max')} heure(s) creuse(s) max par jour`;
    case 'AllClassesMaxHolesPerDay':
      return `Toutes les classes — ${number('max')} heure(s) creuse(s) max par jour`;
    case 'DayEndsAfterPeriod':
      return `${dayName(grid, fields.day as number)} — fin des cours après ${periodName(grid, fields.last_period as number)}`;
    case 'AllClassesAvoidSlots':
      return `Toutes les classes — ${slotCount} créneau(x) à éviter`;
    case 'SubjectOnlyBeforePeriod':
      return `${nameOr(lookups.subjectById, fields.subject_id as string)} — uniquement avant ${periodName(grid, fields.period as number)}`;
    case 'TeacherStartsAtPeriod':
      return `${nameOr(lookups.teacherById, fields.teacher_id as string)} — à partir de ${periodName(grid, fields.period as number)}`;
    case 'TeacherConsecutiveDays':
      return `${nameOr(lookups.teacherById, fields.teacher_id as string)} — ${number('days')} jours successifs`;
    case 'TeacherSameClassOncePerDay':
      return 'Tous les enseignants — même classe au plus une fois par jour';
    case 'OneHourBlocksFromPeriod':
      return `Cours d'une heure à partir de ${periodName(grid, fields.period as number)}`;
    case 'ActivitiesNotSameDay':
      return `${activity('activity_id_a')}  —  pas le même jour que  —  ${activity('activity_id_b')}`;
    case 'TeacherSubjectAvoidSlots':
      return `${nameOr(lookups.teacherById, fields.teacher_id as string)} — ${nameOr(lookups.subjectById, fields.subject_id as string)} — ${slotCount} créneau(x) à éviter`;
    case 'TeacherStudentSetAvoidSlots':
      return `${nameOr(lookups.teacherById, fields.teacher_id as string)} — ${nameOr(lookups.setById, fields.student_set_id as string)} — ${slotCount} créneau(x) à éviter`;
  }
  const row = kindRow(name)!;
  const head = `${targetName(row, fields, lookups)} — `;
  if (row.slots !== undefined) {
    return `${head}${slotCount} créneau(x) ${blockedKinds.has(name) ? 'bloqué(s)' : 'à éviter'}`;
  }
  if (name === 'MinGapsBetweenActivitiesTeacher') return `${head}écart min. ${number('min_gaps')} créneau(x)`;
  if (name === 'MinActivitiesPerDayTeacher' || name === 'MinActivitiesPerDayStudentSet') {
    return `${head}min ${number('min')}h`;
  }
  return `${head}max ${number('max')}`;
}
