import type { Activity, Institution, PlacedActivity, StudentSet } from '../../lib/documentTypes';
import type { TimetableCell } from '../types';
import { optionCourseColor, paletteColor } from './palette';

export type EntityKind = 'class' | 'teacher' | 'room';

interface Entry {
  title: string;
  subtitle: string;
}

interface DirectCell {
  day: number;
  period: number;
  length: number;
  entries: Entry[];
  room: string | null;
  color: string;
}

interface OptionCell {
  day: number;
  period: number;
  length: number;
  labels: string[];
}

function byId<T extends { id: string }>(records: readonly T[]): Map<string, T> {
  return new Map(records.map((record) => [record.id, record]));
}

function namesOf(ids: readonly string[], records: Map<string, { name: string }>): string[] {
  return ids.flatMap((id) => {
    const record = records.get(id);
    return record ? [record.name] : [];
  });
}

function concerns(
  activity: Activity,
  placement: PlacedActivity,
  entityId: string,
  kind: EntityKind,
): boolean {
  if (kind === 'class') return activity.student_set_ids.includes(entityId);
  if (kind === 'teacher') return activity.teacher_ids.includes(entityId);
  return placement.room_id === entityId;
}

/**
 * The cells of one class, teacher or room timetable of the last generation, as the documents
 * print them: one cell per start slot (courses that share it listed together), then, for a class,
 * the courses its pupils follow in its option groups. Records that no longer exist are skipped;
 * a missing subject reads "?".
 */
export function timetableCells(project: Institution, entityId: string, kind: EntityKind): TimetableCell[] {
  const generation = project.last_generation;
  if (!generation) return [];
  const subjects = byId(project.subjects);
  const teachers = byId(project.teachers);
  const rooms = byId(project.rooms);
  const studentSets = byId(project.student_sets);
  const activities = byId(project.activities);
  const allSetIds = project.student_sets.map((set) => set.id);
  const optionGroups = new Set(
    kind === 'class'
      ? project.student_sets
          .filter((set) => set.level === 'Group' && set.member_class_ids.includes(entityId))
          .map((set) => set.id)
      : [],
  );

  const direct = new Map<string, DirectCell>();
  const options = new Map<string, OptionCell>();
  for (const placement of generation.placements) {
    const activity = activities.get(placement.activity_id);
    if (!activity) continue;
    const length = activity.blocks[placement.block_index]?.duration ?? 1;
    const { day, period } = placement.start;
    const key = `${day}:${period}`;
    const subject = subjects.get(activity.subject_id);

    if (concerns(activity, placement, entityId, kind)) {
      const entry: Entry =
        kind === 'teacher'
          ? {
              title: namesOf(activity.student_set_ids, studentSets).join(', '),
              subtitle: subject?.name ?? '',
            }
          : { title: subject?.name ?? '?', subtitle: namesOf(activity.teacher_ids, teachers).join(', ') };
      const room = (placement.room_id !== null && rooms.get(placement.room_id)?.name) || null;
      const cell = direct.get(key);
      if (cell) {
        if (!cell.entries.some((known) => known.title === entry.title && known.subtitle === entry.subtitle)) {
          cell.entries.push(entry);
        }
        cell.length = Math.max(cell.length, length);
        cell.room ??= room;
      } else {
        const color =
          kind === 'teacher' && activity.student_set_ids.length > 0
            ? paletteColor(activity.student_set_ids[0], allSetIds)
            : subject?.color || '#999';
        direct.set(key, { day, period, length, entries: [entry], room, color });
      }
      continue;
    }

    const groups = activity.student_set_ids.filter((id) => optionGroups.has(id));
    if (groups.length === 0) continue;
    const label = optionLabel(groups, studentSets, subject?.name);
    const cell = options.get(key);
    if (cell) {
      cell.length = Math.max(cell.length, length);
      if (!cell.labels.includes(label)) cell.labels.push(label);
    } else {
      options.set(key, { day, period, length, labels: [label] });
    }
  }

  return [
    ...[...direct.values()].map((cell): TimetableCell => {
      const [only] = cell.entries;
      const title =
        cell.entries.length === 1
          ? only.title
          : cell.entries
              .map((entry) => (entry.subtitle ? `${entry.title} (${entry.subtitle})` : entry.title))
              .join(' · ');
      return {
        day: cell.day,
        period: cell.period,
        duration: cell.length,
        title,
        subtitle: cell.entries.length === 1 ? only.subtitle : '',
        room: cell.room,
        color: cell.color,
      };
    }),
    ...[...options.values()].map((cell): TimetableCell => ({
      day: cell.day,
      period: cell.period,
      duration: cell.length,
      title: cell.labels.join(' · '),
      subtitle: 'Cours à option',
      room: null,
      color: optionCourseColor,
    })),
  ];
}

/** The names of a course's option groups, else its subject, else "Cours à option". */
function optionLabel(
  groupIds: string[],
  studentSets: Map<string, StudentSet>,
  subjectName: string | undefined,
): string {
  const names = groupIds.map((id) => studentSets.get(id)?.name ?? '').filter((name) => name !== '');
  if (names.length > 0) return names.join(' · ');
  return subjectName ?? 'Cours à option';
}
