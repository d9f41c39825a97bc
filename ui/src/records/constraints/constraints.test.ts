import { describe, expect, test } from 'vitest';

import type { Constraint, ConstraintKind, Institution, StudentSet } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { lookupsOf } from '../shared/lookups';
import { domainOf, kindRow, kindRows, kindsOfDomain } from './constraintKinds';
import { buildKind, type RuleValues } from './constraintFields';
import {
  chooseDomain,
  chooseKind,
  constraintProblems,
  constraintsToSend,
  formForConstraint,
  levelEntry,
  newConstraintForm,
  type ConstraintFormState,
} from './constraintForm';
import { constraintSummary, kindLabel } from './constraintSummary';
import {
  constraintViews,
  domainCounts,
  filterConstraints,
  noConstraintFilters,
  type ConstraintFilters,
} from './constraintList';

const values: RuleValues = {
  subjectIds: ['maths', 'pc'],
  activityA: 'cours-a',
  activityB: 'cours-b',
  slots: [
    { day: 1, period: 2 },
    { day: 0, period: 0 },
  ],
  number: '3',
  day: 2,
  period: 4,
};
const slots = values.slots;

describe('the table of kinds', () => {
  // What the backend reads for each kind, built from one form (target "cible").
  const expected: Record<string, ConstraintKind> = {
    SubjectTeachersDayOff: { SubjectTeachersDayOff: { subject_ids: ['maths', 'pc'], day: 2 } },
    AllTeachersMinDaysOff: { AllTeachersMinDaysOff: { min_days_off: 3 } },
    AllTeachersMinHoursPerDay: { AllTeachersMinHoursPerDay: { min: 3 } },
    AllTeachersMaxHolesPerDay: { AllTeachersMaxHolesPerDay: { max: 3 } },
    AllClassesMaxHolesPerDay: { AllClassesMaxHolesPerDay: { max: 3 } },
    DayEndsAfterPeriod: { DayEndsAfterPeriod: { day: 2, last_period: 4 } },
    AllClassesAvoidSlots: { AllClassesAvoidSlots: { slots } },
    SubjectOnlyBeforePeriod: { SubjectOnlyBeforePeriod: { subject_id: 'cible', period: 4 } },
    TeacherStartsAtPeriod: { TeacherStartsAtPeriod: { teacher_id: 'cible', period: 4 } },
    TeacherConsecutiveDays: { TeacherConsecutiveDays: { teacher_id: 'cible', days: 3 } },
    TeacherSameClassOncePerDay: { TeacherSameClassOncePerDay: {} },
    OneHourBlocksFromPeriod: { OneHourBlocksFromPeriod: { period: 4 } },
    TeacherNotAvailable: { TeacherNotAvailable: { teacher_id: 'cible', slots } },
    StudentSetNotAvailable: { StudentSetNotAvailable: { student_set_id: 'cible', slots } },
    RoomNotAvailable: { RoomNotAvailable: { room_id: 'cible', slots } },
    MaxActivitiesPerDayTeacher: { MaxActivitiesPerDayTeacher: { teacher_id: 'cible', max: 3 } },
    MaxActivitiesPerDayStudentSet: { MaxActivitiesPerDayStudentSet: { student_set_id: 'cible', max: 3 } },
    MinGapsBetweenActivitiesTeacher: {
      MinGapsBetweenActivitiesTeacher: { teacher_id: 'cible', min_gaps: 3 },
    },
    MaxHolesPerDayTeacher: { MaxHolesPerDayTeacher: { teacher_id: 'cible', max: 3 } },
    MaxHolesPerDayStudentSet: { MaxHolesPerDayStudentSet: { student_set_id: 'cible', max: 3 } },
    TeacherMaxDaysPerWeek: { TeacherMaxDaysPerWeek: { teacher_id: 'cible', max: 3 } },
    StudentSetMaxDaysPerWeek: { StudentSetMaxDaysPerWeek: { student_set_id: 'cible', max: 3 } },
    MinActivitiesPerDayTeacher: { MinActivitiesPerDayTeacher: { teacher_id: 'cible', min: 3 } },
    MinActivitiesPerDayStudentSet: { MinActivitiesPerDayStudentSet: { student_set_id: 'cible', min: 3 } },
    MaxConsecutiveHoursTeacher: { MaxConsecutiveHoursTeacher: { teacher_id: 'cible', max: 3 } },
    MaxConsecutiveHoursStudentSet: { MaxConsecutiveHoursStudentSet: { student_set_id: 'cible', max: 3 } },
    SubjectAvoidSlots: { SubjectAvoidSlots: { subject_id: 'cible', slots } },
    TeacherAvoidSlots: { TeacherAvoidSlots: { teacher_id: 'cible', slots } },
    StudentSetAvoidSlots: { StudentSetAvoidSlots: { student_set_id: 'cible', slots } },
    ActivitiesNotSameDay: { ActivitiesNotSameDay: { activity_id_a: 'cours-a', activity_id_b: 'cours-b' } },
  };

  test('covers 30 kinds, each in exactly one domain of the form', () => {
    expect(kindRows).toHaveLength(30);
    const listed = (['general', 'teachers', 'classes', 'subjects', 'rooms', 'activities'] as const).flatMap(
      (domain) => kindsOfDomain(domain).map((row) => row.name),
    );
    expect([...listed].sort()).toEqual(kindRows.map((row) => row.name).sort());
  });

  test.each(kindRows.map((row) => [row.name, row] as const))(
    '%s is sent as the backend reads it',
    (name, row) => {
      expect(JSON.stringify(buildKind(row, values, 'cible'))).toBe(JSON.stringify(expected[name]));
    },
  );

  test('the two kinds of the teacher page are general and have their teacher-page labels', () => {
    expect(domainOf('TeacherSubjectAvoidSlots')).toBe('general');
    expect(kindRow('TeacherSubjectAvoidSlots')).toBeUndefined();
    expect(
      kindLabel({ TeacherStudentSetAvoidSlots: { teacher_id: 't', student_set_id: 's', slots: [] } }),
    ).toBe('Préférence horaire pour une classe (souple)');
  });
});

/** 6ème with four classes, a group, two teachers, a grid of three days and four periods. */
function school(): Institution {
  const set = (
    id: string,
    name: string,
    level: StudentSet['level'],
    parent: string | null = null,
  ): StudentSet => ({
    id,
    name,
    parent_id: parent,
    level,
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
  });
  const teacher = (id: string, name: string) => ({
    id,
    name,
    short_name: '',
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  });
  return makeProject({
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: '10h-10h15 (Récréation)', is_break: true },
        { label: '10h15-11h15', is_break: false },
      ],
    },
    teachers: [teacher('diop', 'Awa Diop'), teacher('fall', 'Ibou Fall')],
    subjects: [
      { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
      { id: 'pc', name: 'Physique-Chimie', short_name: 'PC', color: '#1baf7a', hours_by_level: {} },
    ],
    rooms: [
      { id: 'labo', name: 'Labo 1', capacity: 30, is_shared: false, room_type: null, main_class_id: null },
    ],
    student_sets: [
      set('6e', '6ème', 'Year'),
      set('6a', '6ème A', 'Class', '6e'),
      set('6b', '6ème B', 'Class', '6e'),
      set('6c', '6ème C', 'Class', '6e'),
      set('6d', '6ème D', 'Class', '6e'),
      set('lv2', 'LV2 Espagnol', 'Group'),
    ],
    activities: [
      {
        id: 'cours-a',
        subject_id: 'maths',
        teacher_ids: ['diop'],
        student_set_ids: ['6a', 'inconnue'],
        room_id: null,
        preferred_room_ids: [],
        blocks: [],
        option_group_id: null,
      },
      {
        id: 'cours-b',
        subject_id: 'pc',
        teacher_ids: [],
        student_set_ids: ['6b'],
        room_id: null,
        preferred_room_ids: [],
        blocks: [],
        option_group_id: null,
      },
    ],
  });
}

describe('summaries', () => {
  const project = school();
  const context = { lookups: lookupsOf(project), grid: project.time_grid };
  test.each([
    [
      { SubjectTeachersDayOff: { subject_ids: ['maths', 'pc'], day: 1 } },
      'Mathématiques, Physique-Chimie — libres le Mardi',
    ],
    [{ DayEndsAfterPeriod: { day: 5, last_period: 9 } }, 'jour 6 — fin des cours après créneau 10'],
    [{ DayEndsAfterPeriod: { day: 2, last_period: 1 } }, 'Mercredi — fin des cours après 9h-10h'],
    [{ AllTeachersMinDaysOff: { min_days_off: 1 } }, 'Tous les enseignants — au moins 1 jour(s) libre(s)'],
    [
      { AllClassesAvoidSlots: { slots: [{ day: 0, period: 0 }] } },
      'Toutes les classes — 1 créneau(x) à éviter',
    ],
    [{ TeacherSameClassOncePerDay: {} }, 'Tous les enseignants — même classe au plus une fois par jour'],
    [{ TeacherNotAvailable: { teacher_id: 'diop', slots: [] } }, 'Awa Diop — 0 créneau(x) bloqué(s)'],
    [{ SubjectAvoidSlots: { subject_id: 'pc', slots: [] } }, 'Physique-Chimie — 0 créneau(x) bloqué(s)'],
    [{ TeacherAvoidSlots: { teacher_id: 'parti', slots: [] } }, '? — 0 créneau(x) à éviter'],
    [
      { MinGapsBetweenActivitiesTeacher: { teacher_id: 'fall', min_gaps: 2 } },
      'Ibou Fall — écart min. 2 créneau(x)',
    ],
    [{ MinActivitiesPerDayStudentSet: { student_set_id: '6a', min: 2 } }, '6ème A — min 2h'],
    [{ MaxActivitiesPerDayStudentSet: { student_set_id: '6a', max: 6 } }, '6ème A — max 6'],
    [{ TeacherConsecutiveDays: { teacher_id: 'diop', days: 4 } }, 'Awa Diop — 4 jours successifs'],
    [
      { ActivitiesNotSameDay: { activity_id_a: 'cours-a', activity_id_b: 'cours-b' } },
      'Mathématiques — 6ème A, ? (Awa Diop)  —  pas le même jour que  —  Physique-Chimie — 6ème B',
    ],
    [
      {
        TeacherSubjectAvoidSlots: { teacher_id: 'diop', subject_id: 'maths', slots: [{ day: 0, period: 1 }] },
      },
      'Awa Diop — Mathématiques — 1 créneau(x) à éviter',
    ],
  ] as [ConstraintKind, string][])('%j', (kind, summary) =>
    expect(constraintSummary(kind, context)).toBe(summary),
  );
});

describe('the form', () => {
  const lookups = lookupsOf(school());
  const creating = (form: Partial<ConstraintFormState>) => ({ ...newConstraintForm, ...form });

  test('a level entry and one of its classes make one constraint per class', () => {
    const form = chooseKind(newConstraintForm, 'MaxActivitiesPerDayStudentSet');
    const sent = constraintsToSend({ ...form, targets: ['6b', levelEntry('6e')] }, false, lookups);
    expect(sent?.map((entry) => Object.values(entry.kind)[0])).toEqual([
      { student_set_id: '6b', max: 6 },
      { student_set_id: '6a', max: 6 },
      { student_set_id: '6c', max: 6 },
      { student_set_id: '6d', max: 6 },
    ]);
  });

  const number = (text: string) => ({ ...values, number: text });
  test.each([
    {
      name: 'a period kind without a period',
      form: creating({ kind: 'DayEndsAfterPeriod', domain: 'general' }),
      problems: ['Choisissez « Dernier créneau de cours ce jour-là ».'],
    },
    {
      name: 'a teaching day off without subject',
      form: creating({ kind: 'SubjectTeachersDayOff', domain: 'subjects' }),
      problems: ['Cochez au moins une matière dans « Matières concernées ».'],
    },
    {
      name: 'no course chosen',
      form: creating({ kind: 'ActivitiesNotSameDay' }),
      problems: ['Choisissez « Activité A ».', 'Choisissez « Activité B ».'],
    },
    {
      name: 'two courses that are one',
      form: creating({ kind: 'ActivitiesNotSameDay', values: { ...values, activityB: 'cours-a' } }),
      problems: ['Choisissez deux activités différentes pour « Activité A » et « Activité B ».'],
    },
    {
      name: 'targets to tick but none ticked',
      form: creating({ kind: 'TeacherAvoidSlots', values: { ...values, slots: [{ day: 0, period: 0 }] } }),
      problems: ['Cochez au moins une cible dans « Cible(s) ».'],
    },
    {
      name: 'a daily maximum left empty',
      form: creating({ kind: 'MaxActivitiesPerDayStudentSet', targets: ['6a'], values: number('') }),
      problems: ["« Maximum d'heures par jour » : Indiquez un nombre entier positif ou nul."],
    },
    {
      name: 'holes below zero',
      form: creating({ kind: 'MaxHolesPerDayStudentSet', targets: ['6a'], values: number('-2') }),
      problems: [
        '« Maximum de trous (créneaux vides) par jour » : Indiquez un nombre entier positif ou nul.',
      ],
    },
    {
      name: 'a fraction of days off',
      form: creating({ kind: 'AllTeachersMinDaysOff', values: number('1.5') }),
      problems: [
        '« Nombre minimum de jours sans cours par enseignant » : Indiquez un nombre entier positif ou nul.',
      ],
    },
    {
      name: 'a number that is no number',
      form: creating({ kind: 'AllClassesMaxHolesPerDay', values: number('1e3') }),
      problems: [
        "« Maximum d'heures creuses par jour (0 = aucune) » : Indiquez un nombre entier positif ou nul.",
      ],
    },
  ])('$name: named and nothing sent', ({ form, problems }) => {
    expect(constraintProblems(form, false, lookups)).toEqual(problems);
    expect(constraintsToSend(form, false, lookups)).toBeNull();
  });

  test('a rule being changed names its missing target', () => {
    const form = creating({ kind: 'MaxHolesPerDayTeacher', domain: 'teachers' });
    expect(constraintProblems(form, true, lookups)).toEqual(['Choisissez « Cible ».']);
  });

  test.each([
    ['0', 0],
    [' 7 ', 7],
    ['2.0', 2],
  ])('a count typed %j is sent as %j', (text, sent) => {
    const form = creating({ kind: 'AllClassesMaxHolesPerDay', values: number(text) });
    expect(constraintsToSend(form, false, lookups)).toEqual([
      { kind: { AllClassesMaxHolesPerDay: { max: sent } }, is_hard: true },
    ]);
  });

  test('the first period is period 0', () => {
    const form = creating({ kind: 'DayEndsAfterPeriod', values: { ...values, period: 0, day: 4 } });
    expect(constraintsToSend(form, false, lookups)).toEqual([
      { kind: { DayEndsAfterPeriod: { day: 4, last_period: 0 } }, is_hard: true },
    ]);
  });

  // Each kind opens with the hardness its description gives, whatever the kind before it held:
  // a preference soft, an unavailability or a limit hard.
  test.each([
    ['TeacherAvoidSlots', false],
    ['StudentSetAvoidSlots', false],
    ['SubjectAvoidSlots', false],
    ['ActivitiesNotSameDay', false],
    ['TeacherNotAvailable', true],
    ['StudentSetNotAvailable', true],
    ['RoomNotAvailable', true],
    ['MaxHolesPerDayTeacher', true],
    ['AllClassesAvoidSlots', true],
  ] as const)('%s opens hard: %s', (kind, hard) => {
    expect(chooseKind(newConstraintForm, kind).hard).toBe(hard);
    expect(chooseKind({ ...newConstraintForm, hard: !hard }, kind).hard).toBe(hard);
    expect(kindRow(kind)?.hardBox || hard).toBe(true);
  });

  test('an unavailability left soft by another kind is hard again once chosen', () => {
    let form = chooseKind(newConstraintForm, 'TeacherAvoidSlots');
    expect(form.hard).toBe(false);
    form = chooseKind({ ...form, targets: ['diop'] }, 'TeacherNotAvailable');
    const sent = constraintsToSend(
      { ...form, targets: ['diop'], values: { ...form.values, slots: [{ day: 0, period: 1 }] } },
      false,
      lookups,
    );
    expect(sent).toEqual([
      {
        kind: { TeacherNotAvailable: { teacher_id: 'diop', slots: [{ day: 0, period: 1 }] } },
        is_hard: true,
      },
    ]);
  });

  test.each([
    'TeacherAvoidSlots',
    'StudentSetNotAvailable',
    'RoomNotAvailable',
    'SubjectAvoidSlots',
  ] as const)('%s with no slot is refused, naming the slot table', (kind) => {
    const form = { ...chooseKind(newConstraintForm, kind), targets: ['x'] };
    expect(constraintProblems(form, false, lookups)).toContain(
      `Cochez au moins un créneau dans « ${kindRow(kind)!.slots} ».`,
    );
    expect(constraintsToSend(form, false, lookups)).toBeNull();
  });

  test('days off open at 1, a usable week; a number typed stays across kinds', () => {
    const daysOff = chooseKind(newConstraintForm, 'AllTeachersMinDaysOff');
    expect(daysOff.values.number).toBe('1');
    expect(constraintsToSend(daysOff, false, lookups)).toEqual([
      { kind: { AllTeachersMinDaysOff: { min_days_off: 1 } }, is_hard: true },
    ]);
    expect(chooseKind(daysOff, 'AllClassesMaxHolesPerDay').values.number).toBe('6');
    const typed = { ...daysOff, values: { ...daysOff.values, number: '2' } };
    expect(chooseKind(typed, 'AllClassesMaxHolesPerDay').values.number).toBe('2');
  });

  test('changing a soft unavailability keeps it soft and its target', () => {
    const stored: Constraint = {
      id: 'c1',
      kind: { SubjectAvoidSlots: { subject_id: 'pc', slots: [{ day: 2, period: 3 }] } },
      is_hard: false,
    };
    const form = formForConstraint(stored);
    expect(form).toMatchObject({
      kind: 'SubjectAvoidSlots',
      domain: 'subjects',
      targetId: 'pc',
      hard: false,
    });
    expect(constraintsToSend(form, true, lookups)).toEqual([{ kind: stored.kind, is_hard: false }]);
  });

  test('choosing a domain that lacks the kind takes its first kind; the number and day stay', () => {
    const form = chooseDomain({ ...newConstraintForm, values: { ...values, number: '2' } }, 'classes');
    expect(form.kind).toBe('StudentSetNotAvailable');
    expect(form.values).toMatchObject({ number: '2', day: 2, slots: [] });
    expect(chooseDomain(newConstraintForm, 'teachers')).toEqual(newConstraintForm);
  });
});

describe('the list filters', () => {
  const project = school();
  const context = { lookups: lookupsOf(project), grid: project.time_grid };
  const rule = (id: string, kind: Constraint['kind'], is_hard: boolean): Constraint => ({
    id,
    kind,
    is_hard,
  });
  const views = constraintViews(
    [
      rule('c1', { MaxActivitiesPerDayStudentSet: { student_set_id: '6a', max: 6 } }, true),
      rule('c2', { TeacherNotAvailable: { teacher_id: 'diop', slots: [] } }, false),
      rule('c3', { TeacherSameClassOncePerDay: {} }, true),
      rule('c4', { TeacherSubjectAvoidSlots: { teacher_id: 'fall', subject_id: 'pc', slots: [] } }, false),
    ],
    context,
  );
  const ids = (filters: Partial<ConstraintFilters>) =>
    filterConstraints(views, { ...noConstraintFilters, ...filters }).map((view) => view.constraint.id);

  test.each([
    { name: 'nothing', filters: {}, expected: ['c1', 'c2', 'c3', 'c4'] },
    { name: 'a class in the summary', filters: { search: '6ÈME a' }, expected: ['c1'] },
    { name: 'a word of the label', filters: { search: 'indisponibilité' }, expected: ['c2'] },
    { name: 'the teachers domain', filters: { domain: 'teachers' as const }, expected: ['c2'] },
    {
      name: 'the general domain, with the teacher-page kinds no domain lists',
      filters: { domain: 'general' as const },
      expected: ['c3', 'c4'],
    },
    { name: 'soft only', filters: { severity: 'soft' as const }, expected: ['c2', 'c4'] },
    { name: 'one kind', filters: { kind: 'TeacherSameClassOncePerDay' as const }, expected: ['c3'] },
  ])('filtering on $name', ({ filters, expected }) => {
    expect(ids(filters)).toEqual(expected);
  });

  test('domain chips count the kinds of each domain', () => {
    expect(Object.fromEntries(domainCounts(views))).toEqual({ classes: 1, teachers: 1, general: 2 });
    expect(views[3].summary).toMatch(/^Ibou Fall — /);
  });
});
