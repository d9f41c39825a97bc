import { describe, expect, test } from 'vitest';

import type { Activity, Period } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { breakQuestion, gridProblem, periodTimes, sessionsInPeriod } from './gridChecks';
import { generatorProblem, initialGeneratorFields } from './periodGenerator';
import { withTypedPeriod } from './gridEdits';

const periods = (...labels: string[]): Period[] => labels.map((label) => ({ label, is_break: false }));

describe('what the weekly grid refuses', () => {
  test.each([
    ['8h-9h', { start: 480, end: 540 }],
    ['13h-15h (Pause déjeuner)', { start: 780, end: 900 }],
    ['10h15-11h15', { start: 615, end: 675 }],
    ['M1', null],
    ['8h3-9h', null],
    ['8h-9h bis', null],
  ])('the label %j writes %j', (label, times) => expect(periodTimes(label)).toEqual(times));

  // The backend's set_time_grid answers the same texts for the same grids.
  test.each([
    {
      name: 'the school day with its lunch break',
      labels: ['8h-9h', '12h-13h', '13h-15h (Pause déjeuner)', '15h-16h'],
      problem: null,
    },
    { name: 'periods out of order but apart', labels: ['15h-16h', '8h-9h'], problem: null },
    { name: 'labels without times', labels: ['Matin', 'Matin'], problem: null },
    {
      name: 'a period typed 10:00 to 09:00',
      labels: ['8h-9h', '10h-9h'],
      problem:
        "Le créneau « 10h-9h » ne finit pas après son début : l'heure « à » doit suivre l'heure « De ».",
    },
    {
      name: 'a period over two others',
      labels: ['8h-9h', '9h-10h', '10h-11h', '8h30-9h30'],
      problem: 'Le créneau « 8h30-9h30 » chevauche « 8h-9h » et « 9h-10h ».',
    },
    {
      name: 'a break over three',
      labels: ['8h-9h', '9h-10h', '10h-11h', '8h-11h (Matinée)'],
      problem: 'Le créneau « 8h-11h (Matinée) » chevauche « 8h-9h », « 9h-10h » et « 10h-11h ».',
    },
  ])('$name', ({ labels, problem }) => expect(gridProblem(periods(...labels))).toBe(problem));

  test('the entry row checks the grid it would make', () => {
    const grid = { days: ['Lundi'], periods: periods('8h-9h', '9h-10h') };
    expect(gridProblem(withTypedPeriod(grid, '10:00', '09:00', false)!.periods)).toMatch(/« 10h-9h »/);
    expect(gridProblem(withTypedPeriod(grid, '10:00', '11:00', false)!.periods)).toBeNull();
  });
});

describe('the period generator', () => {
  const lunch = { name: 'Pause déjeuner', start: '13:00', minutes: 120 };
  test.each([
    {
      name: 'the school day',
      fields: { dayStart: '08:00', dayEnd: '18:00', pauses: [lunch] },
      problem: null,
    },
    {
      name: 'an end before the start',
      fields: { dayStart: '08:00', dayEnd: '07:00', pauses: [lunch] },
      problem: '« Fin de journée » (07:00) doit être après « Début de journée » (08:00).',
    },
    {
      name: 'an end equal to the start',
      fields: { dayStart: '08:00', dayEnd: '08:00', pauses: [] },
      problem: '« Fin de journée » (08:00) doit être après « Début de journée » (08:00).',
    },
    {
      name: 'an end left empty',
      fields: { dayStart: '08:00', dayEnd: '', pauses: [] },
      problem: 'Indiquez « Début de journée » et « Fin de journée ».',
    },
    {
      name: 'pauses that overlap',
      fields: {
        ...initialGeneratorFields,
        pauses: [
          { name: 'Longue', start: '10:00', minutes: 180 },
          { name: 'Déjeuner', start: '12:00', minutes: 60 },
        ],
      },
      problem: 'Le créneau « 12h-13h (Déjeuner) » chevauche « 10h-13h (Longue) ».',
    },
  ])('$name', ({ fields, problem }) => expect(generatorProblem(fields)).toBe(problem));
});

describe('marking a period as a break', () => {
  const course = (id: string, durations: number[]): Activity => ({
    id,
    subject_id: 'maths',
    teacher_ids: [],
    student_set_ids: [],
    room_id: null,
    preferred_room_ids: [],
    blocks: durations.map((duration) => ({ duration, relation: 'Free', locked_slot: null })),
    option_group_id: null,
  });
  const project = makeProject({
    activities: [course('a', [2, 1]), course('b', [1])],
    last_generation: {
      placements: [
        { activity_id: 'a', block_index: 0, start: { day: 0, period: 0 }, room_id: null },
        { activity_id: 'a', block_index: 1, start: { day: 1, period: 1 }, room_id: null },
        { activity_id: 'b', block_index: 0, start: { day: 2, period: 2 }, room_id: null },
        { activity_id: 'gone', block_index: 0, start: { day: 3, period: 1 }, room_id: null },
      ],
      unplaced_activity_ids: [],
      soft_violations: 0,
      score: 100,
      diagnostics: [],
      unplaced_explanations: [],
      cancelled: false,
      quality_breakdown: null,
    },
  });

  test.each([
    [0, 1],
    [1, 2],
    [2, 1],
    [3, 0],
  ])('period %i holds %i session(s) of the timetable', (period, count) =>
    expect(sessionsInPeriod(project, period)).toBe(count),
  );

  test('the question says how many sessions leave', () => {
    expect(breakQuestion('9h-10h', 2)).toBe(
      "Marquer « 9h-10h » comme pause retire 2 séances de l'emploi du temps (elles repassent dans les cours non placés). Continuer ?",
    );
    expect(breakQuestion('9h-10h', 1)).toBe(
      "Marquer « 9h-10h » comme pause retire 1 séance de l'emploi du temps (elle repasse dans les cours non placés). Continuer ?",
    );
  });
});
