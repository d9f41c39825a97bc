import type { Constraint, ConstraintKind, ConstraintKindName, Institution } from '../../lib/documentTypes';
import { choiceProblem, noSlotProblem, numberProblem } from '../../lib/formTexts';
import type { Lookups } from '../shared/lookups';
import { countOf } from '../shared/numbers';

import {
  domainOf,
  kindRow,
  kindsOfDomain,
  openingNumber,
  opensHard,
  type Domain,
  type Target,
} from './constraintKinds';
import {
  buildKind,
  emptyRuleValues,
  formOfConstraint,
  targetField,
  type RuleValues,
} from './constraintFields';

/** The three-step form of the constraints page. */
export interface ConstraintFormState {
  kind: ConstraintKindName;
  domain: Domain;
  /** The target of a constraint being changed. */
  targetId: string | null;
  /** The targets of a new constraint, in the order ticked; a level entry stands for its classes. */
  targets: string[];
  values: RuleValues;
  hard: boolean;
}

export const newConstraintForm: ConstraintFormState = {
  kind: 'TeacherNotAvailable',
  domain: 'teachers',
  targetId: null,
  targets: [],
  values: emptyRuleValues,
  hard: true,
};

export function formForConstraint(constraint: Constraint): ConstraintFormState {
  const { name, targetId, values, hard } = formOfConstraint(constraint);
  return { kind: name, domain: domainOf(name), targetId, targets: [], values, hard };
}

/** A domain that does not hold the current kind brings its own first kind. */
export function chooseDomain(form: ConstraintFormState, domain: Domain): ConstraintFormState {
  const kinds = kindsOfDomain(domain);
  if (kinds.some((row) => row.name === form.kind)) return { ...form, domain };
  return chooseKind({ ...form, domain }, kinds[0].name);
}

/**
 * A new kind forgets the targets and slots and takes its own hardness (a preference opens soft,
 * an unavailability hard); a number the user typed stays, an untouched one becomes the new kind's
 * own; the day, period and courses stay.
 */
export function chooseKind(form: ConstraintFormState, kind: ConstraintKindName): ConstraintFormState {
  const untouched = form.values.number === openingNumber(form.kind);
  return {
    ...form,
    kind,
    domain: domainOf(kind),
    targetId: null,
    targets: [],
    values: { ...form.values, slots: [], number: untouched ? openingNumber(kind) : form.values.number },
    hard: opensHard(kind),
  };
}

/** The key of a level's entry in the student-set targets. */
export const levelEntry = (levelId: string) => `level:${levelId}`;

export interface TargetEntry {
  key: string;
  label: string;
  /** A level entry: it stands for the level's classes and is not one target itself. */
  isLevel: boolean;
}

/** The targets offered for a kind: for student sets, one entry per level, then the classes and the groups. */
export function targetEntries(target: Target, lookups: Lookups, project: Institution): TargetEntry[] {
  const plain = (records: { id: string; name: string }[]) =>
    records.map((record) => ({ key: record.id, label: record.name, isLevel: false }));
  if (target === 'teacher') return plain(project.teachers);
  if (target === 'room') return plain(project.rooms);
  if (target === 'subject') return plain(project.subjects);
  if (target !== 'studentSet') return [];
  return [
    ...lookups.levels.map((level) => ({
      key: levelEntry(level.id),
      label: `${level.name} — toutes les classes`,
      isLevel: true,
    })),
    ...plain(lookups.classes),
    ...plain(lookups.groups),
  ];
}

/** The ticked entries as target ids: level entries become their classes, repeats go. */
export function expandTargets(ticked: readonly string[], lookups: Lookups): string[] {
  const ids: string[] = [];
  for (const key of ticked) {
    const levelId = key.startsWith('level:') ? key.slice('level:'.length) : null;
    const expanded =
      levelId === null ? [key] : (lookups.classesOfLevel.get(levelId) ?? []).map((set) => set.id);
    for (const id of expanded) if (!ids.includes(id)) ids.push(id);
  }
  return ids;
}

/**
 * What keeps the form from being saved, each naming its field: a period, a number, the subjects,
 * the two courses, the targets or the slots the kind needs (a rule on no slot says nothing).
 */
export function constraintProblems(form: ConstraintFormState, editing: boolean, lookups: Lookups): string[] {
  const row = kindRow(form.kind);
  if (!row) return [];
  const { values } = form;
  const problems: string[] = [];
  if (row.target === 'activityPair') {
    if (values.activityA === null) problems.push(choiceProblem('Activité A'));
    if (values.activityB === null) problems.push(choiceProblem('Activité B'));
    if (values.activityA !== null && values.activityA === values.activityB)
      problems.push('Choisissez deux activités différentes pour « Activité A » et « Activité B ».');
  }
  if (row.name === 'SubjectTeachersDayOff' && values.subjectIds.length === 0)
    problems.push('Cochez au moins une matière dans « Matières concernées ».');
  if (targetField[row.target] !== undefined) {
    if (editing && form.targetId === null) problems.push(choiceProblem('Cible'));
    if (!editing && expandTargets(form.targets, lookups).length === 0)
      problems.push('Cochez au moins une cible dans « Cible(s) ».');
  }
  if (row.slots !== undefined && values.slots.length === 0) problems.push(noSlotProblem(row.slots));
  if (row.period && values.period === null) problems.push(choiceProblem(row.period.label));
  if (row.number && countOf(values.number) === null) problems.push(numberProblem(row.number.label));
  return problems;
}

/**
 * What "Ajouter" or "Enregistrer" sends: one kind per constraint to add or change, with the hard
 * flag; null while the form has problems, and then nothing is sent.
 */
export function constraintsToSend(
  form: ConstraintFormState,
  editing: boolean,
  lookups: Lookups,
): { kind: ConstraintKind; is_hard: boolean }[] | null {
  const row = kindRow(form.kind);
  if (!row || constraintProblems(form, editing, lookups).length > 0) return null;
  const one = (targetId: string | null) => ({
    kind: buildKind(row, form.values, targetId),
    is_hard: form.hard,
  });
  if (targetField[row.target] === undefined) return [one(null)];
  if (editing) return [one(form.targetId)];
  return expandTargets(form.targets, lookups).map(one);
}
