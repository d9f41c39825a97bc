import type { Constraint, ConstraintKind, ConstraintKindName, TimeSlot } from '../../lib/documentTypes';
import { countOf } from '../shared/numbers';
import type { KindRow, Target } from './constraintKinds';

/** What a rule form holds besides its kind and its targets. */
export interface RuleValues {
  subjectIds: string[];
  activityA: string | null;
  activityB: string | null;
  /** In the order they were ticked. */
  slots: TimeSlot[];
  /** The number field as typed. */
  number: string;
  day: number;
  period: number | null;
}

export const emptyRuleValues: RuleValues = {
  subjectIds: [],
  activityA: null,
  activityB: null,
  slots: [],
  number: '6',
  day: 0,
  period: null,
};

/** The field naming a single target. */
export const targetField: Partial<
  Record<Target, 'teacher_id' | 'student_set_id' | 'room_id' | 'subject_id'>
> = {
  teacher: 'teacher_id',
  studentSet: 'student_set_id',
  room: 'room_id',
  subject: 'subject_id',
};

/**
 * The kind's JSON for one target, its fields in the order the project document declares them.
 * The form's problems are checked first: a number that is no count never reaches here as a limit.
 */
export function buildKind(row: KindRow, values: RuleValues, targetId: string | null): ConstraintKind {
  const fields: Record<string, unknown> = {};
  const single = targetField[row.target];
  if (single) fields[single] = targetId ?? '';
  if (row.target === 'subjects') fields.subject_ids = [...values.subjectIds];
  if (row.target === 'activityPair') {
    fields.activity_id_a = values.activityA ?? '';
    fields.activity_id_b = values.activityB ?? '';
  }
  if (row.day) fields.day = values.day;
  if (row.period) fields[row.period.field] = values.period ?? 0;
  if (row.slots !== undefined) fields.slots = values.slots.map(({ day, period }) => ({ day, period }));
  if (row.number) fields[row.number.field] = countOf(values.number) ?? 0;
  return { [row.name]: fields } as ConstraintKind;
}

/** The kind's name and fields, read from its one-key object. */
export function kindParts(kind: ConstraintKind): {
  name: ConstraintKindName;
  fields: Record<string, unknown>;
} {
  const [name, fields] = Object.entries(kind)[0] as [ConstraintKindName, Record<string, unknown>];
  return { name, fields: fields ?? {} };
}

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const whole = (value: unknown): number | null => (typeof value === 'number' ? value : null);

/** A stored constraint as the form edits it. */
export function formOfConstraint(constraint: Constraint): {
  name: ConstraintKindName;
  targetId: string | null;
  values: RuleValues;
  hard: boolean;
} {
  const { name, fields } = kindParts(constraint.kind);
  const number =
    whole(fields.max) ??
    whole(fields.min_gaps) ??
    whole(fields.min) ??
    whole(fields.min_days_off) ??
    whole(fields.days);
  return {
    name,
    targetId:
      text(fields.teacher_id) ??
      text(fields.student_set_id) ??
      text(fields.room_id) ??
      text(fields.subject_id),
    values: {
      subjectIds: Array.isArray(fields.subject_ids) ? [...(fields.subject_ids as string[])] : [],
      activityA: text(fields.activity_id_a),
      activityB: text(fields.activity_id_b),
      slots: Array.isArray(fields.slots) ? [...(fields.slots as TimeSlot[])] : [],
      number: String(number ?? 6),
      day: whole(fields.day) ?? 0,
      period: whole(fields.last_period) ?? whole(fields.period),
    },
    hard: constraint.is_hard,
  };
}
