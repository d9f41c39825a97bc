import { expect, test } from 'vitest';

import { listedRecords, recordAggregates, type ViewKey } from './pageViews';
import { course, generation, placed, smallSchool } from './testSchool';

const school = smallSchool({
  activities: [
    course('shared', {
      student_set_ids: ['6a', '6b'],
      blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
    }),
    course('option', { subject_id: 'fr', student_set_ids: ['opt'] }),
  ],
  last_generation: generation([
    placed('shared', 0, 0, 0, 'salle-1'),
    placed('option', 0, 1, 3),
    placed('gone', 0, 1, 0),
  ]),
});

const summary = (view: ViewKey) =>
  Object.fromEntries(
    [...recordAggregates(school, view, listedRecords(school, view)).entries()].map(([id, a]) => [
      id,
      [a.hours, [...a.days], [...a.subjects], a.colours],
    ]),
  );

test.each([
  {
    view: 'class' as const,
    expected: {
      '6a': [3, [0, 1], ['maths'], ['#2a78d6', '#6b7280']],
      '6b': [3, [0, 1], ['maths'], ['#2a78d6', '#6b7280']],
      '6a-g1': [0, [], [], []],
      opt: [1, [1], ['fr'], ['#eda100']],
    },
  },
  { view: 'level' as const, expected: { '6e': [6, [0], ['maths'], ['#2a78d6']] } },
  {
    view: 'room' as const,
    expected: { 'salle-1': [2, [0], ['maths'], ['#2a78d6']], 'salle-2': [0, [], [], []] },
  },
])('$view aggregates', ({ view, expected }) => expect(summary(view)).toEqual(expected));

test('without a timetable every record has no hours and no colour', () => {
  const aggregates = recordAggregates(
    { ...school, last_generation: null },
    'teacher',
    listedRecords(school, 'teacher'),
  );
  expect([...aggregates.values()].every((a) => a.hours === 0 && a.colours.length === 0)).toBe(true);
});
