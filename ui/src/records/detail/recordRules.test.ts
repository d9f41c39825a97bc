import { describe, expect, test } from 'vitest';

import type { Activity, Constraint } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { lookupsOf } from '../shared/lookups';
import {
  chooseRecordRule,
  newRecordRuleForm,
  recordRuleProblems,
  rulesOfSet,
  setRules,
  teacherRules,
  rulesOfTeacher,
  recordRuleForm,
  recordRuleKind,
  recordRuleSummary,
  usageRate,
  type RecordRuleForm,
} from './recordRules';

const course = (id: string, teacher: string, sets: string[]): Activity => ({
  id,
  subject_id: 'maths',
  teacher_ids: [teacher],
  student_set_ids: sets,
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
  option_group_id: null,
});
const project = makeProject({
  subjects: [
    { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
  ],
  student_sets: [
    {
      id: '6a',
      name: '6ème A',
      parent_id: null,
      level: 'Class',
      student_count: 40,
      member_class_ids: [],
      vacation_id: null,
    },
  ],
  activities: [course('a1', 'diop', ['6a']), course('a2', 'diop', ['gone']), course('b1', 'fall', ['6a'])],
});
const lookups = lookupsOf(project);
const rule = (id: string, kind: Constraint['kind'], is_hard = true): Constraint => ({ id, kind, is_hard });

describe("a teacher's own rules", () => {
  test("the page lists the teacher's kinds and the pairs that name one of the teacher's courses", () => {
    const rules = [
      rule('mine', { MaxHolesPerDayTeacher: { teacher_id: 'diop', max: 1 } }),
      rule('other', { MaxHolesPerDayTeacher: { teacher_id: 'fall', max: 1 } }),
      rule('pair', { ActivitiesNotSameDay: { activity_id_a: 'b1', activity_id_b: 'a2' } }),
      rule('class', { MaxActivitiesPerDayStudentSet: { student_set_id: '6a', max: 6 } }),
    ];
    expect(rulesOfTeacher(rules, 'diop', new Set(['a1', 'a2'])).map((r) => r.id)).toEqual(['mine', 'pair']);
  });

  test.each([
    [
      { TeacherNotAvailable: { teacher_id: 'diop', slots: [{ day: 0, period: 1 }] } },
      '1 créneau(x) bloqué(s)',
    ],
    [
      { TeacherSubjectAvoidSlots: { teacher_id: 'diop', subject_id: 'maths', slots: [] } },
      'Mathématiques — 0 créneau(x) à éviter',
    ],
    [
      { TeacherStudentSetAvoidSlots: { teacher_id: 'diop', student_set_id: 'x', slots: [] } },
      '? — 0 créneau(x) à éviter',
    ],
    [
      { ActivitiesNotSameDay: { activity_id_a: 'a1', activity_id_b: 'a2' } },
      'Mathématiques — 6ème A  ≠ jour ≠  Mathématiques — ?',
    ],
    [{ MinGapsBetweenActivitiesTeacher: { teacher_id: 'diop', min_gaps: 2 } }, 'Écart min. 2 créneau(x)'],
    [{ MinActivitiesPerDayTeacher: { teacher_id: 'diop', min: 2 } }, 'Min 2h'],
    [{ TeacherMaxDaysPerWeek: { teacher_id: 'diop', max: 4 } }, 'Max 4'],
  ] as [Constraint['kind'], string][])('%j reads "%s"', (kind, text) => {
    expect(recordRuleSummary(kind, lookups)).toBe(text);
  });

  test.each([
    {
      name: 'a daily maximum left empty',
      form: { name: 'MaxActivitiesPerDayTeacher', number: '' },
      problems: ["« Maximum d'heures par jour » : Indiquez un nombre entier positif ou nul."],
    },
    {
      name: 'gaps written in words',
      form: { name: 'MinGapsBetweenActivitiesTeacher', number: 'deux' },
      problems: ['« Écart minimum requis (nombre de créneaux) » : Indiquez un nombre entier positif ou nul.'],
    },
    {
      name: 'days below zero',
      form: { name: 'TeacherMaxDaysPerWeek', number: '-1' },
      problems: ['« Maximum de jours par semaine » : Indiquez un nombre entier positif ou nul.'],
    },
    {
      name: 'a subject preference without its subject',
      form: { name: 'TeacherSubjectAvoidSlots', slots: [{ day: 0, period: 0 }] },
      problems: ['Choisissez « Matière ».'],
    },
    {
      name: 'a class preference without its class',
      form: { name: 'TeacherStudentSetAvoidSlots' },
      problems: ['Choisissez « Classe / groupe ».', 'Cochez au moins un créneau dans « Créneaux à éviter ».'],
    },
    {
      name: 'an unavailability on no slot',
      form: { name: 'TeacherNotAvailable' },
      problems: ['Cochez au moins un créneau dans « Créneaux à bloquer ».'],
    },
    {
      name: 'one course twice',
      form: { name: 'ActivitiesNotSameDay', activityA: 'a1', activityB: 'a1' },
      problems: ['Choisissez deux activités différentes pour « Activité A » et « Activité B ».'],
    },
  ] as { name: string; form: Partial<RecordRuleForm>; problems: string[] }[])(
    '$name: named and nothing sent',
    ({ form, problems }) => {
      const filled = { ...newRecordRuleForm, ...form };
      expect(recordRuleProblems(filled)).toEqual(problems);
      expect(recordRuleKind(filled, 'diop')).toBeNull();
    },
  );

  test('a whole number, 0 included, is sent with the teacher', () => {
    expect(
      recordRuleKind({ ...newRecordRuleForm, name: 'MaxHolesPerDayTeacher', number: '0' }, 'diop'),
    ).toEqual({ MaxHolesPerDayTeacher: { teacher_id: 'diop', max: 0 } });
  });

  test('a stored preference reads back into the form and is sent unchanged', () => {
    const stored = rule(
      's',
      {
        TeacherStudentSetAvoidSlots: {
          teacher_id: 'diop',
          student_set_id: '6a',
          slots: [{ day: 1, period: 0 }],
        },
      },
      false,
    );
    const form = recordRuleForm(stored);
    expect(form).toMatchObject({ setId: '6a', hard: false, number: '6' });
    expect(recordRuleKind(form, 'diop')).toEqual(stored.kind);
  });

  test.each([
    [27, 18, '150%', true],
    [18, 18, '100%', false],
    [5, 0, '—', false],
    [5, null, '—', false],
  ])('assigned %i for %s official hours reads %s', (assigned, official, text, over) => {
    expect(usageRate(assigned, official)).toEqual({ text, over });
  });
});

describe('the hard flag a kind opens with', () => {
  test.each([
    ...teacherRules.map((entry) => [entry.label, entry.name] as const),
    ...setRules.map((entry) => [entry.label, entry.name] as const),
  ])('"%s" (%s) opens hard unless it says « souple » or « Préférence »', (label, name) => {
    const rule = [...teacherRules, ...setRules].find((entry) => entry.name === name)!;
    const soft = label.includes('(souple)') || rule.description.startsWith('Préférence');
    const fromSoft = { ...newRecordRuleForm, hard: false, slots: [{ day: 0, period: 0 }] };
    const chosen = chooseRecordRule(soft ? newRecordRuleForm : fromSoft, name);
    expect(chosen.hard).toBe(!soft);
    expect(chosen.slots).toEqual([]);
  });

  test('the five soft preferences are the kinds that say so', () => {
    const soft = [...teacherRules, ...setRules].filter(
      (entry) => !chooseRecordRule(newRecordRuleForm, entry.name).hard,
    );
    expect(soft.map((entry) => entry.name)).toEqual([
      'TeacherAvoidSlots',
      'TeacherSubjectAvoidSlots',
      'TeacherStudentSetAvoidSlots',
      'ActivitiesNotSameDay',
      'StudentSetAvoidSlots',
    ]);
  });
});

describe("a class's own rules", () => {
  test('the page lists the rules of its kinds that name the class, and sends them with it', () => {
    const rules = [
      rule('mine', { MinActivitiesPerDayStudentSet: { student_set_id: '6a', min: 2 } }),
      rule('other', { MinActivitiesPerDayStudentSet: { student_set_id: '6b', min: 2 } }),
      rule('teacher', { MaxHolesPerDayTeacher: { teacher_id: 'diop', max: 1 } }),
    ];
    expect(rulesOfSet(rules, '6a').map((r) => r.id)).toEqual(['mine']);
    expect(recordRuleSummary(rules[0].kind, lookups)).toBe('Min 2h');
    expect(recordRuleSummary({ StudentSetNotAvailable: { student_set_id: '6a', slots: [] } }, lookups)).toBe(
      '0 créneau(x) bloqué(s)',
    );
    expect(
      recordRuleKind(
        { ...newRecordRuleForm, name: 'StudentSetAvoidSlots', slots: [{ day: 2, period: 3 }] },
        '6a',
        'student_set_id',
      ),
    ).toEqual({ StudentSetAvoidSlots: { student_set_id: '6a', slots: [{ day: 2, period: 3 }] } });
  });
});
