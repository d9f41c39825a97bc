import { describe, expect, test } from 'vitest';

import type { TimeGrid } from '../../lib/documentTypes';
import { flippedBreak, movedPeriod, withDay, withoutDay, withoutPeriod, withTypedPeriod } from './gridEdits';
import { vacationSummary } from './vacationTexts';

const grid: TimeGrid = {
  days: ['Lundi', 'Mardi', 'Mercredi'],
  periods: [
    { label: '8h-9h', is_break: false },
    { label: '9h-10h', is_break: false },
    { label: '10h-10h15', is_break: true },
  ],
};
const labels = (next: TimeGrid | null) => next?.periods.map((p) => `${p.label}${p.is_break ? '*' : ''}`);

describe('editing the weekly grid', () => {
  test('days: a middle day is removed, a blank name adds nothing, a typed one is trimmed', () => {
    expect(withoutDay(grid, 1).days).toEqual(['Lundi', 'Mercredi']);
    expect(withDay(grid, '   ')).toBeNull();
    expect(withDay(grid, ' Samedi ')?.days).toEqual(['Lundi', 'Mardi', 'Mercredi', 'Samedi']);
  });

  test.each([
    {
      name: 'up from the second row',
      edit: () => movedPeriod(grid, 1, -1),
      expected: ['9h-10h', '8h-9h', '10h-10h15*'],
    },
    {
      name: 'up from the first row changes nothing',
      edit: () => movedPeriod(grid, 0, -1),
      expected: ['8h-9h', '9h-10h', '10h-10h15*'],
    },
    {
      name: 'down from the last row changes nothing',
      edit: () => movedPeriod(grid, 2, 1),
      expected: ['8h-9h', '9h-10h', '10h-10h15*'],
    },
    {
      name: 'a teaching period marked as a break',
      edit: () => flippedBreak(grid, 0),
      expected: ['8h-9h*', '9h-10h', '10h-10h15*'],
    },
    {
      name: 'a break made a teaching period',
      edit: () => flippedBreak(grid, 2),
      expected: ['8h-9h', '9h-10h', '10h-10h15'],
    },
    { name: 'a removed period', edit: () => withoutPeriod(grid, 1), expected: ['8h-9h', '10h-10h15*'] },
    {
      name: 'times are not compared: 10:00 to 09:00',
      edit: () => withTypedPeriod(grid, '10:00', '09:00', false),
      expected: ['8h-9h', '9h-10h', '10h-10h15*', '10h-9h'],
    },
    {
      name: 'a typed break with minutes',
      edit: () => withTypedPeriod(grid, '15:30', '15:45', true),
      expected: ['8h-9h', '9h-10h', '10h-10h15*', '15h30-15h45*'],
    },
  ])('periods: $name', ({ edit, expected }) => {
    expect(labels(edit())).toEqual(expected);
  });

  test('a period with a missing time is not added', () => {
    expect(withTypedPeriod(grid, '10:00', '', false)).toBeNull();
  });
});

test.each([
  [0, 0, '0 créneau autorisé'],
  [1, 1, '1 créneau autorisé · 1 classe'],
  [12, 3, '12 créneaux autorisés · 3 classes'],
])('a vacation of %i slots and %i classes reads "%s"', (slots, sets, text) => {
  expect(vacationSummary(slots, sets)).toBe(text);
});
