import type { Activity, Institution, Room, StudentSet, Subject, Teacher } from '../../lib/documentTypes';

/** Tables the record pages read many times per display, built once for each project value. */
export interface Lookups {
  teacherById: Map<string, Teacher>;
  subjectById: Map<string, Subject>;
  setById: Map<string, StudentSet>;
  roomById: Map<string, Room>;
  activityById: Map<string, Activity>;
  /** Sets of level `Year`, project order. */
  levels: StudentSet[];
  /** Sets of level `Class`, project order. */
  classes: StudentSet[];
  /** Sets of level `Group`, project order. */
  groups: StudentSet[];
  /** Level id → its sets of level `Class`, project order. */
  classesOfLevel: Map<string, StudentSet[]>;
  /** Teacher id → the sum of the block durations of every course naming the teacher. */
  assignedHours: Map<string, number>;
  /** Teacher id → the courses naming the teacher, project order. */
  activitiesOfTeacher: Map<string, Activity[]>;
}

const cache = new WeakMap<Institution, Lookups>();

/** The project answered by a command is a new value, so each answer gets its tables once. */
export function lookupsOf(project: Institution): Lookups {
  const known = cache.get(project);
  if (known) return known;
  const built = buildLookups(project);
  cache.set(project, built);
  return built;
}

export function weeklyHours(activity: Activity): number {
  return activity.blocks.reduce((sum, block) => sum + block.duration, 0);
}

function byId<T extends { id: string }>(records: readonly T[]): Map<string, T> {
  const table = new Map<string, T>();
  // The first record of an id wins, as the commands change the first one they find.
  for (const record of records) if (!table.has(record.id)) table.set(record.id, record);
  return table;
}

function buildLookups(project: Institution): Lookups {
  const levels = project.student_sets.filter((set) => set.level === 'Year');
  const classes = project.student_sets.filter((set) => set.level === 'Class');
  const classesOfLevel = new Map<string, StudentSet[]>();
  for (const set of classes) {
    if (set.parent_id === null) continue;
    const list = classesOfLevel.get(set.parent_id) ?? [];
    list.push(set);
    classesOfLevel.set(set.parent_id, list);
  }
  const assignedHours = new Map<string, number>();
  const activitiesOfTeacher = new Map<string, Activity[]>();
  for (const activity of project.activities) {
    const hours = weeklyHours(activity);
    for (const teacherId of new Set(activity.teacher_ids)) {
      assignedHours.set(teacherId, (assignedHours.get(teacherId) ?? 0) + hours);
      const list = activitiesOfTeacher.get(teacherId) ?? [];
      list.push(activity);
      activitiesOfTeacher.set(teacherId, list);
    }
  }
  return {
    teacherById: byId(project.teachers),
    subjectById: byId(project.subjects),
    setById: byId(project.student_sets),
    roomById: byId(project.rooms),
    activityById: byId(project.activities),
    levels,
    classes,
    groups: project.student_sets.filter((set) => set.level === 'Group'),
    classesOfLevel,
    assignedHours,
    activitiesOfTeacher,
  };
}

/** A record's name by id, "?" when no record has it. */
export function nameOr(table: Map<string, { name: string }>, id: string | null | undefined): string {
  if (id === null || id === undefined) return '?';
  return table.get(id)?.name ?? '?';
}
