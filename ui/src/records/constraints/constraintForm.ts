import type { Constraint, ConstraintKind, ConstraintKindName, Institution } from '../../lib/documentTypes';
import type { Lookups } from '../shared/lookups';
import { domainOf, kindRow, kindsOfDomain, type Domain, type Target } from './constraintKinds';
import { buildKind, emptyRuleValues, formOfConstraint, type RuleValues } from './constraintFields';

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

/** A new kind forgets the targets and slots; the number, day, period, courses and hard flag stay. */
export function chooseKind(form: ConstraintFormState, kind: ConstraintKindName): ConstraintFormState {
  return {
    ...form,
    kind,
    domain: domainOf(kind),
    targetId: null,
    targets: [],
    values: { ...form.values, slots: [] },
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
 * What "Ajouter" or "Enregistrer" sends: one kind per constraint to add or change, with the hard
 * flag; null when the form is incomplete, and then nothing is sent.
 */
export function constraintsToSend(
  form: ConstraintFormState,
  editing: boolean,
  lookups: Lookups,
): { kind: ConstraintKind; is_hard: boolean }[] | null {
  const row = kindRow(form.kind);
  if (!row) return null;
  const { values } = form;
  if (row.period && values.period === null) return null;
  const one = (targetId: string | null) => ({ kind: buildKind(row, values, targetId), is_hard: form.hard });
  if (row.target === 'none' || row.target === 'subjects') {
    if (row.name === 'SubjectTeachersDayOff' && values.subjectIds.length === 0) return null;
    return [one(null)];
  }
  if (row.target === 'activityPair') {
    if (values.activityA === null || values.activityB === null || values.activityA === values.activityB)
      return null;
    return [one(null)];
  }
  if (editing) return form.targetId === null ? null : [one(form.targetId)];
  const targets = expandTargets(form.targets, lookups);
  return targets.length === 0 ? null : targets.map(one);
}
