import type { Activity, ActivityBlock, Institution, Subject } from '../../lib/documentTypes';
import type { Lookups } from '../shared/lookups';
import { cuttingOf, defaultCustomBlocks, type Cutting } from './activityBlocks';

export type StartingPoint = 'teacher' | 'subject' | 'class';

/** What the activity editor holds while it is open. */
export interface ActivityForm {
  start: StartingPoint;
  /** In the order ticked. */
  teacherIds: string[];
  subjectId: string | null;
  /** Grouped creation: the subject each teacher teaches in the group. */
  subjectByTeacher: Record<string, string>;
  setIds: string[];
  roomId: string | null;
  /** In the order ticked. */
  preferredRoomIds: string[];
  totalHours: string;
  /** Once the user types the hours, nothing fills them in any more. */
  hoursTyped: boolean;
  cutting: Cutting;
  sessionLength: string;
  customBlocks: ActivityBlock[];
  optionGroup: string;
  /**
   * Several teachers chosen while creating: one course they teach together (true), or one
   * parallel course each in an option group (false, the default).
   */
  coTeaching: boolean;
}

const blank: ActivityForm = {
  start: 'teacher',
  teacherIds: [],
  subjectId: null,
  subjectByTeacher: {},
  setIds: [],
  roomId: null,
  preferredRoomIds: [],
  totalHours: '3',
  hoursTyped: false,
  cutting: 'single',
  sessionLength: '1',
  customBlocks: defaultCustomBlocks,
  optionGroup: '',
  coTeaching: false,
};

/** The subjects of a teacher that exist in the project. */
function knownSubjects(teacherId: string, lookups: Lookups): string[] {
  const teacher = lookups.teacherById.get(teacherId);
  return teacher ? teacher.subject_ids.filter((id) => lookups.subjectById.has(id)) : [];
}

/** The subjects taught by at least one of the teachers, in project order. */
export function subjectsTaughtBy(
  teacherIds: readonly string[],
  project: Institution,
  lookups: Lookups,
): Subject[] {
  const taught = new Set(teacherIds.flatMap((id) => knownSubjects(id, lookups)));
  return project.subjects.filter((subject) => taught.has(subject.id));
}

export function newActivityForm(
  project: Institution,
  lookups: Lookups,
  teacherIds: readonly string[] = [],
  setIds: readonly string[] = [],
): ActivityForm {
  const subjectByTeacher: Record<string, string> = {};
  for (const id of teacherIds) {
    const subjects = knownSubjects(id, lookups);
    if (subjects.length === 1) subjectByTeacher[id] = subjects[0];
  }
  const taught = subjectsTaughtBy(teacherIds, project, lookups);
  return {
    ...blank,
    teacherIds: [...teacherIds],
    subjectByTeacher,
    subjectId: taught.length === 1 ? taught[0].id : null,
    setIds: [...setIds],
  };
}

export function formOfActivity(activity: Activity): ActivityForm {
  const cutting = cuttingOf(activity.blocks);
  return {
    ...blank,
    teacherIds: [...activity.teacher_ids],
    subjectId: activity.subject_id,
    setIds: [...activity.student_set_ids],
    roomId: activity.room_id,
    preferredRoomIds: [...activity.preferred_room_ids],
    totalHours: String(activity.blocks.reduce((sum, block) => sum + block.duration, 0)),
    cutting,
    sessionLength: cutting === 'equal' ? String(activity.blocks[0].duration) : '1',
    customBlocks: cutting === 'custom' ? activity.blocks.map((block) => ({ ...block })) : defaultCustomBlocks,
    optionGroup: activity.option_group_id ?? '',
  };
}

/** Several teachers are chosen while creating: the user says whether they teach one course together. */
export const asksTeaching = (form: ActivityForm, creating: boolean) => creating && form.teacherIds.length > 1;

/** Creating with several teachers makes one parallel course per teacher, unless they teach together. */
export const isGrouped = (form: ActivityForm, creating: boolean) =>
  asksTeaching(form, creating) && !form.coTeaching;

/** Ticks or unticks a teacher; the subject follows what the chosen teachers teach. */
export function toggleTeacher(
  form: ActivityForm,
  teacherId: string,
  project: Institution,
  lookups: Lookups,
): ActivityForm {
  const teacherIds = form.teacherIds.includes(teacherId)
    ? form.teacherIds.filter((id) => id !== teacherId)
    : [...form.teacherIds, teacherId];
  const subjectByTeacher: Record<string, string> = {};
  for (const id of teacherIds) {
    const earlier = form.subjectByTeacher[id];
    const subjects = knownSubjects(id, lookups);
    if (earlier !== undefined) subjectByTeacher[id] = earlier;
    else if (subjects.length === 1) subjectByTeacher[id] = subjects[0];
  }
  const taught = subjectsTaughtBy(teacherIds, project, lookups);
  const keeps =
    form.subjectId !== null &&
    (teacherIds.length === 0 || taught.some((subject) => subject.id === form.subjectId));
  const subjectId = keeps ? form.subjectId : taught.length === 1 ? taught[0].id : null;
  return { ...form, teacherIds, subjectByTeacher, subjectId };
}

/** The teachers the editor lists: those of the subject when the user started from it or from a class. */
export function teachersOffered(form: ActivityForm, project: Institution) {
  if (form.start === 'teacher' || form.subjectId === null) return project.teachers;
  return project.teachers.filter((teacher) => teacher.subject_ids.includes(form.subjectId!));
}

export function subjectsOffered(form: ActivityForm, project: Institution, lookups: Lookups): Subject[] {
  return form.teacherIds.length > 0 ? subjectsTaughtBy(form.teacherIds, project, lookups) : project.subjects;
}

/** When creating, the classes usually given to the chosen teachers, plus those already ticked. */
export function setsOffered(form: ActivityForm, project: Institution, lookups: Lookups, creating: boolean) {
  const assigned = new Set(
    form.teacherIds.flatMap((id) => lookups.teacherById.get(id)?.assigned_class_ids ?? []),
  );
  if (!creating || assigned.size === 0) return { sets: project.student_sets, narrowed: false };
  return {
    sets: project.student_sets.filter((set) => assigned.has(set.id) || form.setIds.includes(set.id)),
    narrowed: true,
  };
}

export function pupilsOf(form: ActivityForm, lookups: Lookups): number {
  return form.setIds.reduce((sum, id) => sum + (lookups.setById.get(id)?.student_count ?? 0), 0);
}

/** A subject's weekly hours for a set: its own entry, else its parent's, at most ten steps up. */
export function hoursForSet(subject: Subject | undefined, setId: string, lookups: Lookups): number | null {
  if (!subject) return null;
  let current: string | null = setId;
  for (let step = 0; step < 10 && current !== null; step += 1) {
    const hours: number | undefined = subject.hours_by_level[current];
    if (hours !== undefined) return hours;
    current = lookups.setById.get(current)?.parent_id ?? null;
  }
  return null;
}

/**
 * What the editor fills in by itself while creating one course: the hours from the subject's
 * hours by level when every chosen set agrees, and a class's own room.
 */
export function withAutoFill(
  form: ActivityForm,
  project: Institution,
  lookups: Lookups,
  creating: boolean,
): ActivityForm {
  if (!creating || isGrouped(form, creating)) return form;
  let next = form;
  if (!form.hoursTyped && form.subjectId !== null && form.setIds.length > 0) {
    const subject = lookups.subjectById.get(form.subjectId);
    const hours = form.setIds.map((id) => hoursForSet(subject, id, lookups));
    if (hours.every((value) => value !== null && value === hours[0]))
      next = { ...next, totalHours: String(hours[0]) };
  }
  if (form.optionGroup.trim() === '' && form.roomId === null && form.setIds.length === 1) {
    const home = project.rooms.find((room) => room.main_class_id === form.setIds[0]);
    if (home) next = { ...next, roomId: home.id, preferredRoomIds: [] };
  }
  return next;
}

/** The rooms shared out in a grouped creation: the ticked ones, then the project's first others. */
export function groupedRooms(form: ActivityForm, project: Institution): string[] {
  const rooms = [...form.preferredRoomIds];
  for (const room of project.rooms) {
    if (rooms.length >= form.teacherIds.length) break;
    if (!rooms.includes(room.id)) rooms.push(room.id);
  }
  return rooms;
}

/** After "Ajouter et continuer": the same teachers, subject and option group, for another class. */
export function continueForm(form: ActivityForm): ActivityForm {
  return {
    ...blank,
    start: form.start,
    teacherIds: form.teacherIds,
    subjectId: form.subjectId,
    subjectByTeacher: form.subjectByTeacher,
    optionGroup: form.optionGroup,
    coTeaching: form.coTeaching,
  };
}
