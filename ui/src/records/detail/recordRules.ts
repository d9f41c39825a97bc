import type {
  Activity,
  Constraint,
  ConstraintKind,
  ConstraintKindName,
  TimeSlot,
} from '../../lib/documentTypes';
import { choiceProblem, noSlotProblem, numberProblem } from '../../lib/formTexts';
import { kindParts } from '../constraints/constraintFields';
import { nameOr, type Lookups } from '../shared/lookups';
import { countOf } from '../shared/numbers';

/** A rule a record's own page makes. */
export interface RecordRule {
  name: ConstraintKindName;
  label: string;
  description: string;
  slots?: 'Créneaux à bloquer' | 'Créneaux à éviter';
  number?: { field: 'max' | 'min' | 'min_gaps'; label: string };
  /** The rule names one of the teacher's subjects or classes as well. */
  extra?: 'subject' | 'set' | 'activities';
  hardBox: boolean;
}

/** The field of a rule that names the record whose page makes it. */
export type OwnerField = 'teacher_id' | 'student_set_id' | 'room_id';

/** The rules a teacher's page makes, in the order of its kind choice. */
export const teacherRules: readonly RecordRule[] = [
  {
    name: 'TeacherNotAvailable',
    label: 'Indisponibilité',
    description: 'Bloque des créneaux précis où cet enseignant ne peut pas être mobilisé.',
    slots: 'Créneaux à bloquer',
    hardBox: false,
  },
  {
    name: 'TeacherAvoidSlots',
    label: 'Préférence horaire (souple)',
    description:
      "Préférence horaire non absolue pour cet enseignant, toutes ses activités confondues — le générateur essaiera d'éviter ces créneaux mais les utilisera plutôt que de laisser un cours non placé.",
    slots: 'Créneaux à éviter',
    hardBox: true,
  },
  {
    name: 'TeacherSubjectAvoidSlots',
    label: 'Préférence horaire pour une matière (souple)',
    description:
      'Préférence horaire personnelle : ne concerne que les séances de CETTE matière données par CET enseignant — les autres enseignants qui donnent la même matière ne sont pas affectés.',
    slots: 'Créneaux à éviter',
    extra: 'subject',
    hardBox: true,
  },
  {
    name: 'TeacherStudentSetAvoidSlots',
    label: 'Préférence horaire pour une classe (souple)',
    description:
      'Préférence horaire personnelle : ne concerne que les séances de CET enseignant avec CETTE classe précise — les autres enseignants de cette classe ne sont pas affectés.',
    slots: 'Créneaux à éviter',
    extra: 'set',
    hardBox: true,
  },
  {
    name: 'ActivitiesNotSameDay',
    label: 'Deux activités pas le même jour',
    description:
      'Préférence pour que deux activités de cet enseignant (ex: deux évaluations) tombent sur des jours différents de la semaine.',
    extra: 'activities',
    hardBox: true,
  },
  {
    name: 'MaxActivitiesPerDayTeacher',
    label: 'Max heures/jour',
    description: 'Empêche de surcharger une seule journée de cet enseignant.',
    number: { field: 'max', label: "Maximum d'heures par jour" },
    hardBox: true,
  },
  {
    name: 'MinActivitiesPerDayTeacher',
    label: 'Min heures/jour si présent',
    description: "Évite qu'un jour où l'enseignant vient, il n'ait qu'une seule heure isolée.",
    number: { field: 'min', label: "Minimum d'heures les jours où il/elle vient" },
    hardBox: true,
  },
  {
    name: 'MaxHolesPerDayTeacher',
    label: 'Max trous/jour',
    description: 'Évite les créneaux vides entre deux cours dans la même journée.',
    number: { field: 'max', label: 'Maximum de trous (créneaux vides) par jour' },
    hardBox: true,
  },
  {
    name: 'MinGapsBetweenActivitiesTeacher',
    label: 'Écart minimum entre cours',
    description: 'Impose un nombre minimum de créneaux libres entre deux cours le même jour.',
    number: { field: 'min_gaps', label: 'Écart minimum requis (nombre de créneaux)' },
    hardBox: true,
  },
  {
    name: 'MaxConsecutiveHoursTeacher',
    label: "Max heures d'affilée sans pause",
    description: "Limite le nombre d'heures d'affilée sans le moindre créneau libre.",
    number: { field: 'max', label: "Maximum d'heures consécutives sans créneau libre" },
    hardBox: true,
  },
  {
    name: 'TeacherMaxDaysPerWeek',
    label: 'Max jours travaillés/semaine',
    description: 'Limite le nombre de jours différents où cet enseignant vient dans la semaine.',
    number: { field: 'max', label: 'Maximum de jours par semaine' },
    hardBox: true,
  },
];

/** The rules a class's page makes, in the order of its kind choice. */
export const setRules: readonly RecordRule[] = [
  {
    name: 'StudentSetNotAvailable',
    label: 'Indisponibilité',
    description: 'Bloque des créneaux précis où cette classe ne peut pas avoir cours.',
    slots: 'Créneaux à bloquer',
    hardBox: false,
  },
  {
    name: 'StudentSetAvoidSlots',
    label: 'Préférence horaire (souple)',
    description:
      "Préférence non absolue — le générateur essaiera d'éviter ces créneaux pour cette classe mais les utilisera plutôt que de laisser un cours non placé.",
    slots: 'Créneaux à éviter',
    hardBox: true,
  },
  {
    name: 'MaxActivitiesPerDayStudentSet',
    label: 'Max heures/jour',
    description: 'Empêche de surcharger une seule journée pour cette classe.',
    number: { field: 'max', label: "Maximum d'heures par jour" },
    hardBox: true,
  },
  {
    name: 'MinActivitiesPerDayStudentSet',
    label: 'Min heures/jour si cours',
    description: "Évite qu'un jour de cours n'ait qu'une seule heure isolée.",
    number: { field: 'min', label: "Minimum d'heures les jours de cours" },
    hardBox: true,
  },
  {
    name: 'MaxHolesPerDayStudentSet',
    label: 'Max trous/jour',
    description: 'Évite les créneaux vides entre deux cours dans la même journée.',
    number: { field: 'max', label: 'Maximum de trous (créneaux vides) par jour' },
    hardBox: true,
  },
  {
    name: 'MaxConsecutiveHoursStudentSet',
    label: "Max heures d'affilée sans pause",
    description: "Limite le nombre d'heures d'affilée sans le moindre créneau libre.",
    number: { field: 'max', label: "Maximum d'heures consécutives sans créneau libre" },
    hardBox: true,
  },
  {
    name: 'StudentSetMaxDaysPerWeek',
    label: 'Max jours de cours/semaine',
    description: 'Limite le nombre de jours différents où cette classe a cours dans la semaine.',
    number: { field: 'max', label: 'Maximum de jours par semaine' },
    hardBox: true,
  },
];

const ruleByName = new Map([...teacherRules, ...setRules].map((rule) => [rule.name, rule]));
export const recordRule = (name: ConstraintKindName) => ruleByName.get(name);
const blockedKinds = new Set<ConstraintKindName>([
  'TeacherNotAvailable',
  'StudentSetNotAvailable',
  'RoomNotAvailable',
]);

/** A class's own rules: those of its page's kinds that name it. */
export function rulesOfSet(constraints: readonly Constraint[], setId: string) {
  const kinds = new Set(setRules.map((rule) => rule.name));
  return constraints.filter((constraint) => {
    const { name, fields } = kindParts(constraint.kind);
    return kinds.has(name) && fields.student_set_id === setId;
  });
}

/** The teacher's own rules, and the pairs of days apart that name one of the teacher's courses. */
export function rulesOfTeacher(
  constraints: readonly Constraint[],
  teacherId: string,
  activityIds: ReadonlySet<string>,
) {
  return constraints.filter((constraint) => {
    const { name, fields } = kindParts(constraint.kind);
    if (name === 'ActivitiesNotSameDay') {
      return activityIds.has(String(fields.activity_id_a)) || activityIds.has(String(fields.activity_id_b));
    }
    return teacherRules.some((rule) => rule.name === name) && fields.teacher_id === teacherId;
  });
}

/** A course as the teacher's page names it: its subject and classes. */
export function courseName(activity: Activity | undefined, lookups: Lookups): string {
  if (!activity) return '?';
  const sets = activity.student_set_ids.map((id) => nameOr(lookups.setById, id)).join(', ');
  return `${nameOr(lookups.subjectById, activity.subject_id)} — ${sets}`;
}

export function recordRuleSummary(kind: ConstraintKind, lookups: Lookups): string {
  const { name, fields } = kindParts(kind);
  const rule = ruleByName.get(name);
  const slots = Array.isArray(fields.slots) ? fields.slots.length : 0;
  if (name === 'ActivitiesNotSameDay') {
    const course = (id: unknown) => courseName(lookups.activityById.get(String(id)), lookups);
    return `${course(fields.activity_id_a)}  ≠ jour ≠  ${course(fields.activity_id_b)}`;
  }
  if (Array.isArray(fields.slots)) {
    const prefix =
      name === 'TeacherSubjectAvoidSlots'
        ? `${nameOr(lookups.subjectById, String(fields.subject_id))} — `
        : name === 'TeacherStudentSetAvoidSlots'
          ? `${nameOr(lookups.setById, String(fields.student_set_id))} — `
          : '';
    return `${prefix}${slots} créneau(x) ${blockedKinds.has(name) ? 'bloqué(s)' : 'à éviter'}`;
  }
  const value = fields[rule?.number?.field ?? 'max'];
  if (name === 'MinGapsBetweenActivitiesTeacher') return `Écart min. ${value} créneau(x)`;
  if (name === 'MinActivitiesPerDayTeacher' || name === 'MinActivitiesPerDayStudentSet')
    return `Min ${value}h`;
  return `Max ${value}`;
}

export interface RecordRuleForm {
  name: ConstraintKindName;
  slots: TimeSlot[];
  number: string;
  subjectId: string | null;
  setId: string | null;
  activityA: string | null;
  activityB: string | null;
  hard: boolean;
}

export const newRecordRuleForm: RecordRuleForm = {
  name: 'TeacherNotAvailable',
  slots: [],
  number: '6',
  subjectId: null,
  setId: null,
  activityA: null,
  activityB: null,
  hard: true,
};

/**
 * A kind whose label says it is soft ("souple") or whose description calls it a preference opens
 * soft, so a preference is never stored as a hard rule because a box was left as it stood; every
 * other kind opens hard.
 */
export const opensSoft = (rule: RecordRule) =>
  rule.label.includes('(souple)') || rule.description.startsWith('Préférence');

/** Another kind: what was chosen for the last one goes, and the hard flag is the new kind's own. */
export function chooseRecordRule(form: RecordRuleForm, name: ConstraintKindName): RecordRuleForm {
  const rule = ruleByName.get(name);
  return {
    ...form,
    name,
    slots: [],
    subjectId: null,
    setId: null,
    activityA: null,
    activityB: null,
    hard: rule === undefined || !opensSoft(rule),
  };
}

export function recordRuleForm(constraint: Constraint): RecordRuleForm {
  const { name, fields } = kindParts(constraint.kind);
  const text = (key: string) => (typeof fields[key] === 'string' ? (fields[key] as string) : null);
  const number = fields.max ?? fields.min_gaps ?? fields.min ?? 6;
  return {
    name,
    slots: Array.isArray(fields.slots) ? (fields.slots as TimeSlot[]).map((slot) => ({ ...slot })) : [],
    number: String(number),
    subjectId: text('subject_id'),
    setId: name === 'TeacherStudentSetAvoidSlots' ? text('student_set_id') : null,
    activityA: text('activity_id_a'),
    activityB: text('activity_id_b'),
    hard: constraint.is_hard,
  };
}

/** What keeps the form from being saved, each naming its field. */
export function recordRuleProblems(form: RecordRuleForm): string[] {
  const rule = ruleByName.get(form.name);
  if (!rule) return [];
  const problems: string[] = [];
  if (rule.extra === 'subject' && form.subjectId === null) problems.push(choiceProblem('Matière'));
  if (rule.extra === 'set' && form.setId === null) problems.push(choiceProblem('Classe / groupe'));
  if (rule.extra === 'activities') {
    if (form.activityA === null) problems.push(choiceProblem('Activité A'));
    if (form.activityB === null) problems.push(choiceProblem('Activité B'));
    if (form.activityA !== null && form.activityA === form.activityB)
      problems.push('Choisissez deux activités différentes pour « Activité A » et « Activité B ».');
  }
  if (rule.slots && form.slots.length === 0) problems.push(noSlotProblem(rule.slots));
  if (rule.number && countOf(form.number) === null) problems.push(numberProblem(rule.number.label));
  return problems;
}

/** The kind to send, or null while the form has problems. */
export function recordRuleKind(
  form: RecordRuleForm,
  ownerId: string,
  owner: OwnerField = 'teacher_id',
): ConstraintKind | null {
  const rule = ruleByName.get(form.name);
  if (!rule || recordRuleProblems(form).length > 0) return null;
  const slots = form.slots.map((slot) => ({ ...slot }));
  switch (form.name) {
    case 'TeacherSubjectAvoidSlots':
      return { TeacherSubjectAvoidSlots: { teacher_id: ownerId, subject_id: form.subjectId!, slots } };
    case 'TeacherStudentSetAvoidSlots':
      return { TeacherStudentSetAvoidSlots: { teacher_id: ownerId, student_set_id: form.setId!, slots } };
    case 'ActivitiesNotSameDay':
      return { ActivitiesNotSameDay: { activity_id_a: form.activityA!, activity_id_b: form.activityB! } };
    default:
      if (rule.slots) return { [form.name]: { [owner]: ownerId, slots } } as ConstraintKind;
      return {
        [form.name]: { [owner]: ownerId, [rule.number!.field]: countOf(form.number) },
      } as ConstraintKind;
  }
}

/** "150%" and whether it is over 100; "—" without official hours. */
export function usageRate(assigned: number, official: number | null): { text: string; over: boolean } {
  if (official === null || official === 0) return { text: '—', over: false };
  const rate = Math.round((assigned / official) * 100);
  return { text: `${rate}%`, over: rate > 100 };
}
