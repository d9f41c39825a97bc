import { entityPalette } from '../../documents/timetable/palette';
import type { EntityKind } from '../../documents/timetable/timetableCells';
import type { Activity, Institution, PlacedActivity, StudentSet } from '../../lib/documentTypes';

export type { EntityKind };

/** "day-period": the key of one cell of the week. */
export const cellKey = (day: number, period: number) => `${day}-${period}`;
/** "activityId-blockIndex": the key of one session. */
export const blockKey = (activityId: string, blockIndex: number) => `${activityId}-${blockIndex}`;

export interface NamedEntity {
  id: string;
  name: string;
}

export interface BusyEntry {
  activityId: string;
  blockIndex: number;
  subjectId: string;
}

/** entity id -> cell key -> the sessions there. */
export type BusyTable = Map<string, Map<string, BusyEntry[]>>;
/** entity id -> cell key -> why the entity cannot be there. */
export type UnavailabilityTable = Map<string, Map<string, string>>;
export type CellState = 'busy' | 'unavailable' | 'free';

function byId<T extends { id: string }>(records: readonly T[]): Map<string, T> {
  return new Map(records.map((record) => [record.id, record]));
}

/** The classes a student set stands for: a group's member classes, a level's classes, else itself. */
export function classExpansion(project: Institution, studentSetId: string): string[] {
  const set = project.student_sets.find((known) => known.id === studentSetId);
  if (!set) return [];
  if (set.level === 'Group') return set.member_class_ids;
  if (set.level === 'Year') {
    return project.student_sets
      .filter((known) => known.level === 'Class' && known.parent_id === set.id)
      .map((known) => known.id);
  }
  return [set.id];
}

export function entitiesOfKind(project: Institution, kind: EntityKind): NamedEntity[] {
  const records: readonly NamedEntity[] =
    kind === 'teacher'
      ? project.teachers
      : kind === 'room'
        ? project.rooms
        : project.student_sets.filter((set) => set.level === 'Class');
  return records.map(({ id, name }) => ({ id, name }));
}

/** The duration of a placed block; 1 for a block index the activity no longer has. */
export function blockDuration(activity: Activity, blockIndex: number): number {
  return activity.blocks[blockIndex]?.duration ?? 1;
}

function occupiedEntities(
  expand: (studentSetId: string) => string[],
  kind: EntityKind,
  activity: Activity,
  placement: PlacedActivity,
): string[] {
  if (kind === 'teacher') return activity.teacher_ids;
  if (kind === 'room') return placement.room_id === null ? [] : [placement.room_id];
  const classes = new Set<string>();
  for (const setId of activity.student_set_ids) {
    for (const classId of expand(setId)) classes.add(classId);
  }
  return [...classes];
}

export function busyTable(project: Institution, kind: EntityKind): BusyTable {
  const table: BusyTable = new Map();
  const activities = byId(project.activities);
  const expansions = new Map<string, string[]>();
  const expand = (setId: string) => {
    let classes = expansions.get(setId);
    if (!classes) expansions.set(setId, (classes = classExpansion(project, setId)));
    return classes;
  };
  for (const placement of project.last_generation?.placements ?? []) {
    const activity = activities.get(placement.activity_id);
    if (!activity) continue;
    const duration = blockDuration(activity, placement.block_index);
    const entry: BusyEntry = {
      activityId: activity.id,
      blockIndex: placement.block_index,
      subjectId: activity.subject_id,
    };
    for (const entityId of occupiedEntities(expand, kind, activity, placement)) {
      let cells = table.get(entityId);
      if (!cells) table.set(entityId, (cells = new Map()));
      for (let offset = 0; offset < duration; offset++) {
        const key = cellKey(placement.start.day, placement.start.period + offset);
        const list = cells.get(key);
        if (list) list.push(entry);
        else cells.set(key, [entry]);
      }
    }
  }
  return table;
}

/**
 * Why each entity of a kind cannot take a cell, from the rules that forbid it. The first reason
 * found wins; a class's shift comes last. Soft unavailabilities shade like hard ones: the user
 * still wants to see them.
 */
export function unavailabilityTable(project: Institution, kind: EntityKind): UnavailabilityTable {
  const table: UnavailabilityTable = new Map();
  const { days, periods } = project.time_grid;
  const record = (entityId: string, day: number, period: number, reason: string) => {
    if (day < 0 || day >= days.length || period < 0 || period >= periods.length) return;
    if (periods[period].is_break) return;
    let cells = table.get(entityId);
    if (!cells) table.set(entityId, (cells = new Map()));
    const key = cellKey(day, period);
    if (!cells.has(key)) cells.set(key, reason);
  };
  const entities = entitiesOfKind(project, kind);

  for (const { kind: rule, is_hard } of project.constraints) {
    if ('DayEndsAfterPeriod' in rule) {
      if (!is_hard || kind === 'room') continue;
      const { day, last_period } = rule.DayEndsAfterPeriod;
      for (const entity of entities) {
        for (let period = last_period + 1; period < periods.length; period++) {
          record(entity.id, day, period, 'Fin des cours ce jour-là');
        }
      }
    } else if ('TeacherNotAvailable' in rule) {
      if (kind !== 'teacher') continue;
      const { teacher_id, slots } = rule.TeacherNotAvailable;
      for (const slot of slots) record(teacher_id, slot.day, slot.period, 'Indisponible');
    } else if ('TeacherStartsAtPeriod' in rule) {
      if (!is_hard || kind !== 'teacher') continue;
      const { teacher_id, period: first } = rule.TeacherStartsAtPeriod;
      for (let day = 0; day < days.length; day++) {
        for (let period = 0; period < first; period++) {
          record(teacher_id, day, period, "Ne commence qu'après ce créneau");
        }
      }
    } else if ('StudentSetNotAvailable' in rule) {
      if (kind !== 'class') continue;
      const { student_set_id, slots } = rule.StudentSetNotAvailable;
      for (const classId of classExpansion(project, student_set_id)) {
        for (const slot of slots) record(classId, slot.day, slot.period, 'Indisponible');
      }
    } else if ('AllClassesAvoidSlots' in rule) {
      if (!is_hard || kind !== 'class') continue;
      for (const entity of entities) {
        for (const slot of rule.AllClassesAvoidSlots.slots) {
          record(entity.id, slot.day, slot.period, 'Créneau interdit aux classes');
        }
      }
    } else if ('RoomNotAvailable' in rule) {
      if (kind !== 'room') continue;
      const { room_id, slots } = rule.RoomNotAvailable;
      for (const slot of slots) record(room_id, slot.day, slot.period, 'Salle indisponible');
    }
  }

  if (kind === 'class') {
    const vacations = byId(project.vacations);
    for (const set of project.student_sets) {
      if (set.level !== 'Class' || set.vacation_id === null) continue;
      const vacation = vacations.get(set.vacation_id);
      // A shift without any slot restricts nothing, as the generator reads it.
      if (!vacation || vacation.allowed_slots.length === 0) continue;
      const allowed = new Set(vacation.allowed_slots.map((slot) => cellKey(slot.day, slot.period)));
      const reason = `Hors de la vacation « ${vacation.name} »`;
      for (let day = 0; day < days.length; day++) {
        for (let period = 0; period < periods.length; period++) {
          if (!allowed.has(cellKey(day, period))) record(set.id, day, period, reason);
        }
      }
    }
  }
  return table;
}

export function cellState(
  busy: BusyTable,
  unavailable: UnavailabilityTable,
  entityId: string,
  key: string,
): CellState {
  if (busy.get(entityId)?.has(key)) return 'busy';
  if (unavailable.get(entityId)?.has(key)) return 'unavailable';
  return 'free';
}

// Each student set's position in the project's list, once per list rather than once per session.
const setPositions = new WeakMap<readonly StudentSet[], Map<string, number>>();

function setPosition(project: Institution, setId: string): number {
  let positions = setPositions.get(project.student_sets);
  if (!positions) {
    positions = new Map(project.student_sets.map((set, position) => [set.id, position]));
    setPositions.set(project.student_sets, positions);
  }
  return positions.get(setId) ?? 0;
}

/** The colour a session of an activity is drawn in. */
export function activityColour(project: Institution, activity: Activity, kind: EntityKind): string {
  if (kind === 'teacher' && activity.student_set_ids.length > 0) {
    return entityPalette[setPosition(project, activity.student_set_ids[0]) % 16];
  }
  return project.subjects.find((subject) => subject.id === activity.subject_id)?.color ?? '#999';
}

export interface SinglePlacement {
  type: 'single';
  placement: PlacedActivity;
  activity: Activity;
  duration: number;
}

export interface SharedPart {
  activityId: string;
  blockIndex: number;
  subjectName: string;
  teacherNames: string;
  classNames: string;
  roomName: string | null;
  colour: string;
}

export interface SharedPlacement {
  type: 'shared';
  day: number;
  period: number;
  duration: number;
  parts: SharedPart[];
}

export type DrawnSession = SinglePlacement | SharedPlacement;

function concernsEntity(
  kind: EntityKind,
  entityId: string,
  activity: Activity,
  placement: PlacedActivity,
  studentSets: Map<string, StudentSet>,
): boolean {
  if (kind === 'teacher') return activity.teacher_ids.includes(entityId);
  if (kind === 'room') return placement.room_id === entityId;
  return activity.student_set_ids.some((setId) => {
    if (setId === entityId) return true;
    const set = studentSets.get(setId);
    return set?.level === 'Group' && set.member_class_ids.includes(entityId);
  });
}

export function namesOf(ids: readonly string[], records: Map<string, { name: string }>): string[] {
  return ids.flatMap((id) => {
    const record = records.get(id);
    return record ? [record.name] : [];
  });
}

/** The sessions drawn on an entity's grid, one per start cell: several there share it. */
export function drawnSessions(project: Institution, kind: EntityKind, entityId: string): DrawnSession[] {
  const activities = byId(project.activities);
  const studentSets = byId(project.student_sets);
  const byStart = new Map<string, { placement: PlacedActivity; activity: Activity }[]>();
  for (const placement of project.last_generation?.placements ?? []) {
    const activity = activities.get(placement.activity_id);
    if (!activity || !concernsEntity(kind, entityId, activity, placement, studentSets)) continue;
    const key = cellKey(placement.start.day, placement.start.period);
    const group = byStart.get(key);
    if (group) group.push({ placement, activity });
    else byStart.set(key, [{ placement, activity }]);
  }

  const subjects = byId(project.subjects);
  const teachers = byId(project.teachers);
  const rooms = byId(project.rooms);
  return [...byStart.values()].map((group): DrawnSession => {
    if (group.length === 1) {
      const [{ placement, activity }] = group;
      return {
        type: 'single',
        placement,
        activity,
        duration: blockDuration(activity, placement.block_index),
      };
    }
    const { day, period } = group[0].placement.start;
    return {
      type: 'shared',
      day,
      period,
      duration: Math.max(
        ...group.map(({ placement, activity }) => blockDuration(activity, placement.block_index)),
      ),
      parts: group.map(({ placement, activity }) => ({
        activityId: activity.id,
        blockIndex: placement.block_index,
        subjectName: subjects.get(activity.subject_id)?.name ?? '?',
        teacherNames: namesOf(activity.teacher_ids, teachers).join(', '),
        classNames: namesOf(activity.student_set_ids, studentSets).join(', '),
        roomName: placement.room_id === null ? null : (rooms.get(placement.room_id)?.name ?? null),
        colour: activityColour(project, activity, kind),
      })),
    };
  });
}

export interface UnplacedSession {
  activity: Activity;
  blockIndex: number;
  duration: number;
}

/** The entity's sessions that no placement holds, in activity order then block order. */
export function unplacedSessions(
  project: Institution,
  kind: EntityKind,
  entityId: string,
): UnplacedSession[] {
  const placed = new Set(
    (project.last_generation?.placements ?? []).map((p) => blockKey(p.activity_id, p.block_index)),
  );
  const result: UnplacedSession[] = [];
  for (const activity of project.activities) {
    const mine =
      kind === 'teacher'
        ? activity.teacher_ids.includes(entityId)
        : kind === 'class'
          ? activity.student_set_ids.includes(entityId)
          : activity.room_id === entityId;
    if (!mine) continue;
    activity.blocks.forEach((block, blockIndex) => {
      if (!placed.has(blockKey(activity.id, blockIndex))) {
        result.push({ activity, blockIndex, duration: block.duration });
      }
    });
  }
  return result;
}

/** "Mathématiques — 6e A (M. Diallo)": what the swap dialog and the placement strip name. */
export function courseDescription(project: Institution, activityId: string): string {
  const activity = project.activities.find((known) => known.id === activityId);
  if (!activity) return '?';
  const subject = project.subjects.find((known) => known.id === activity.subject_id)?.name ?? '?';
  const classes = namesOf(activity.student_set_ids, byId(project.student_sets)).join(', ');
  const teachers = namesOf(activity.teacher_ids, byId(project.teachers));
  return `${subject} — ${classes}${teachers.length > 0 ? ` (${teachers.join(', ')})` : ''}`;
}

/** "Lundi 8h-9h"; the day alone when the period has no label. */
export function slotLabel(project: Institution, day: number, period: number): string {
  const dayName = project.time_grid.days[day] ?? '?';
  const label = project.time_grid.periods[period]?.label ?? '';
  return label === '' ? dayName : `${dayName} ${label}`;
}
