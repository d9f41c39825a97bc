import type { Activity, ActivityBlock, ActivityInput, Institution } from '../../lib/documentTypes';
import { choiceProblem } from '../../lib/formTexts';
import { countFieldProblem } from '../shared/numbers';
import { nameOr, type Lookups } from '../shared/lookups';
import { checkCutting } from './activityBlocks';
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

/** A subject taught by teachers to classes, outside option groups: what two courses may repeat. */
interface Combination {
  subjectId: string | null;
  teacherIds: readonly string[];
  setIds: readonly string[];
  optionGroup: string | null;
}

const combinationOf = (activity: Activity): Combination => ({
  subjectId: activity.subject_id,
  teacherIds: activity.teacher_ids,
  setIds: activity.student_set_ids,
  optionGroup: activity.option_group_id,
});

/** The same subject with a teacher and a class in common, neither in an option group. */
function repeats(candidate: Activity, combination: Combination): boolean {
  return (
    (combination.optionGroup ?? '').trim() === '' &&
    candidate.option_group_id === null &&
    candidate.subject_id === combination.subjectId &&
    candidate.teacher_ids.some((id) => combination.teacherIds.includes(id)) &&
    candidate.student_set_ids.some((id) => combination.setIds.includes(id))
  );
}

/**
 * Another course the form would repeat, to ask about before saving. The course being changed
 * does not count, nor does a course it already repeated when it was stored: the user answered
 * for that one when it was made, and is not asked again at each change.
 */
export function findDuplicate(
  form: ActivityForm,
  project: Institution,
  editing: Activity | null,
): Activity | null {
  const wanted: Combination = { ...form, optionGroup: form.optionGroup };
  return (
    project.activities.find(
      (activity) =>
        activity.id !== editing?.id &&
        repeats(activity, wanted) &&
        !(editing !== null && repeats(activity, combinationOf(editing))),
    ) ?? null
  );
}

export function duplicateQuestion(duplicate: Activity, lookups: Lookups): string {
  const known = duplicate.student_set_ids.filter((id) => lookups.setById.has(id));
  const sets =
    known.length === 0 ? 'cette classe' : known.map((id) => nameOr(lookups.setById, id)).join(', ');
  return `Ce professeur a déjà une activité de cette matière pour ${sets}. Créer quand même une autre activité pour la même combinaison ?`;
}

/** What keeps the course from being saved, each naming its section, the cutting included. */
export function editorProblems(form: ActivityForm, grouped: boolean, lookups: Lookups): string[] {
  const problems: string[] = [];
  if (form.teacherIds.length === 0) problems.push('Cochez au moins un enseignant dans « Enseignant(s) ».');
  if (grouped) {
    for (const id of form.teacherIds) {
      if (form.subjectByTeacher[id] === undefined)
        problems.push(
          `« Matière par enseignant » : aucune matière choisie pour ${nameOr(lookups.teacherById, id)}.`,
        );
    }
  } else if (form.subjectId === null) problems.push(choiceProblem('Matière'));
  if (form.setIds.length === 0) problems.push('Cochez au moins une classe dans « Classe(s) / groupe(s) ».');
  // Hours typed below 1, as a fraction or as text are named, never read as one hour.
  const hoursProblem = countFieldProblem("Nombre total d'heures par semaine", form.totalHours, 1);
  const lengthProblem =
    form.cutting === 'equal' ? countFieldProblem('Durée de chaque séance', form.sessionLength, 1) : null;
  if (hoursProblem !== null) problems.push(hoursProblem);
  if (lengthProblem !== null) problems.push(lengthProblem);
  const cutting = checkCutting(form);
  if (!cutting.valid && hoursProblem === null && lengthProblem === null) {
    problems.push(
      form.cutting === 'equal'
        ? '« Durée de chaque séance » : le total doit être divisible par la durée.'
        : (cutting.sumError ?? ''),
    );
  }
  return problems;
}
