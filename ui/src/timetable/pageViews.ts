import { entityPalette, optionCourseColor, paletteColor } from '../documents/timetable/palette';
import { levelHours, weeklyHoursBySet } from '../lib/classHours';
import type { Activity, Institution } from '../lib/documentTypes';
import { blockDuration } from './grid/gridTables';

export type ViewKey = 'class' | 'level' | 'teacher' | 'room';

export const views: ReadonlyArray<{ key: ViewKey; label: string }> = [
  { key: 'class', label: 'Classes / groupes' },
  { key: 'level', label: 'Niveaux' },
  { key: 'teacher', label: 'Enseignants' },
  { key: 'room', label: 'Salles' },
];

export interface ListedRecord {
  id: string;
  label: string;
}

export function listedRecords(project: Institution, view: ViewKey): ListedRecord[] {
  const records =
    view === 'class'
      ? project.student_sets.filter((set) => set.level !== 'Year')
      : view === 'level'
        ? project.student_sets.filter((set) => set.level === 'Year')
        : view === 'teacher'
          ? project.teachers
          : project.rooms;
  return records.map((record) => ({ id: record.id, label: record.name }));
}

export function searchRecords(records: readonly ListedRecord[], search: string): ListedRecord[] {
  const needle = search.trim().toLowerCase();
  return records.filter((record) => record.label.toLowerCase().includes(needle));
}

export interface RecordAggregate {
  hours: number;
  days: Set<number>;
  subjects: Set<string>;
  colours: string[];
}

function courseColour(
  project: Institution,
  activity: Activity,
  view: ViewKey,
  setIds: readonly string[],
): string {
  if (view === 'teacher' && activity.student_set_ids.length > 0) {
    return paletteColor(activity.student_set_ids[0], setIds);
  }
  return project.subjects.find((subject) => subject.id === activity.subject_id)?.color || '#999';
}

/**
 * Each listed record's weekly hours, days, subjects and course colours in the current timetable.
 * A class's hours count each period of its week once (`weeklyHoursBySet`), a level's are its
 * classes' added up; a teacher's and a room's are the durations of their sessions.
 */
export function recordAggregates(
  project: Institution,
  view: ViewKey,
  records: readonly ListedRecord[],
): Map<string, RecordAggregate> {
  const result = new Map<string, RecordAggregate>(
    records.map((record) => [record.id, { hours: 0, days: new Set(), subjects: new Set(), colours: [] }]),
  );
  const generation = project.last_generation;
  if (!generation) return result;
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const sets = new Map(project.student_sets.map((set) => [set.id, set]));
  const setIds = project.student_sets.map((set) => set.id);
  const add = (target: string, duration: number, day: number, subject: string | null, colour: string) => {
    const aggregate = result.get(target);
    if (!aggregate) return;
    aggregate.hours += duration;
    aggregate.days.add(day);
    if (subject !== null) aggregate.subjects.add(subject);
    if (!aggregate.colours.includes(colour)) aggregate.colours.push(colour);
  };
  for (const placement of generation.placements) {
    const activity = activities.get(placement.activity_id);
    if (!activity) continue;
    const duration = blockDuration(activity, placement.block_index);
    const colour = courseColour(project, activity, view, setIds);
    const targets =
      view === 'class'
        ? activity.student_set_ids
        : view === 'level'
          ? activity.student_set_ids.flatMap((id) => {
              const parent = sets.get(id)?.parent_id;
              return parent ? [parent] : [];
            })
          : view === 'teacher'
            ? activity.teacher_ids
            : placement.room_id === null
              ? []
              : [placement.room_id];
    for (const target of targets) add(target, duration, placement.start.day, activity.subject_id, colour);
    if (view !== 'class') continue;
    for (const setId of activity.student_set_ids) {
      const set = sets.get(setId);
      if (set?.level !== 'Group') continue;
      for (const member of set.member_class_ids) {
        add(member, duration, placement.start.day, null, optionCourseColor);
      }
    }
  }
  if (view === 'class' || view === 'level') {
    const bySet = weeklyHoursBySet(project);
    for (const [id, aggregate] of result) {
      aggregate.hours = view === 'class' ? (bySet.get(id) ?? 0) : levelHours(project, id, bySet);
    }
  }
  return result;
}

/** A card's badge colour: the eight darker palette colours by position in the list. */
export function badgeColour(position: number): string {
  return entityPalette[8 + (position % 8)];
}
