import type { Activity, ActivityBlock, ActivityInput, Institution } from '../../lib/documentTypes';
import { nameOr, type Lookups } from '../shared/lookups';
import type { ActivityForm } from './activityForm';

/** The course being saved, as the commands take it. */
export function activityInput(form: ActivityForm, blocks: ActivityBlock[]): ActivityInput {
  const optionGroup = form.optionGroup.trim();
  return {
    subject_id: form.subjectId ?? '',
    teacher_ids: [...form.teacherIds],
    student_set_ids: [...form.setIds],
    room_id: form.roomId,
    preferred_room_ids: form.roomId === null ? [...form.preferredRoomIds] : [],
    blocks,
    option_group_id: optionGroup === '' ? null : optionGroup,
  };
}

/** One course per teacher, all in one option group, sharing the classes and the rooms. */
export function groupedInputs(
  form: ActivityForm,
  blocks: ActivityBlock[],
  groupId: string,
  rooms: string[],
): ActivityInput[] {
  return form.teacherIds.map((teacherId) => ({
    subject_id: form.subjectByTeacher[teacherId] ?? '',
    teacher_ids: [teacherId],
    student_set_ids: [...form.setIds],
    room_id: null,
    preferred_room_ids: [...rooms],
    blocks: blocks.map((block) => ({ ...block })),
    option_group_id: groupId,
  }));
}

/** "grp_" with the time in base 36 and four random base-36 characters. */
export function newGroupId(now = Date.now(), random = Math.random): string {
  const tail = Array.from({ length: 4 }, () => Math.floor(random() * 36).toString(36)).join('');
  return `grp_${now.toString(36)}${tail}`;
}

/**
 * Another course outside option groups with the same subject, a teacher and a class in common;
 * the course being changed does not count.
 */
export function findDuplicate(
  form: ActivityForm,
  project: Institution,
  editingId: string | null,
): Activity | null {
  if (form.optionGroup.trim() !== '') return null;
  return (
    project.activities.find(
      (activity) =>
        activity.id !== editingId &&
        activity.option_group_id === null &&
        activity.subject_id === form.subjectId &&
        activity.teacher_ids.some((id) => form.teacherIds.includes(id)) &&
        activity.student_set_ids.some((id) => form.setIds.includes(id)),
    ) ?? null
  );
}

export function duplicateQuestion(duplicate: Activity, lookups: Lookups): string {
  const known = duplicate.student_set_ids.filter((id) => lookups.setById.has(id));
  const sets =
    known.length === 0 ? 'cette classe' : known.map((id) => nameOr(lookups.setById, id)).join(', ');
  return `Ce professeur a déjà une activité de cette matière pour ${sets}. Créer quand même une autre activité pour la même combinaison ?`;
}

/** Whether the save buttons may be used, cutting apart. */
export function choicesComplete(form: ActivityForm, grouped: boolean): boolean {
  if (form.teacherIds.length === 0 || form.setIds.length === 0) return false;
  if (grouped) return form.teacherIds.every((id) => form.subjectByTeacher[id] !== undefined);
  return form.subjectId !== null;
}
