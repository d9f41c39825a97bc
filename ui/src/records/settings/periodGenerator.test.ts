import { describe, expect, test } from 'vitest';

import type { Period } from '../../lib/documentTypes';
import {
  fieldsFromPeriods,
  generatePeriods,
  initialGeneratorFields,
  minutesOfClock,
  periodLabel,
} from './periodGenerator';

const labels = (periods: Period[]) =>
  periods.map((period) => (period.is_break ? `[${period.label}]` : period.label));

describe('generating the periods of a day', () => {
  test.each([
    {
      name: 'the initial fields: a morning break and a long lunch pause',
      fields: initialGeneratorFields,
      expected: [
        '8h-9h',
        '9h-10h',
        '[10h-10h15 (Récréation)]',
        '10h15-11h15',
        '11h15-12h',
        '[12h-15h (Pause déjeuner)]',
        '15h-16h',
        '16h-17h',
        '17h-18h',
      ],
    },
    {
      name: 'a half-hour start and a short day',
      fields: {
        dayStart: '07:30',
        dayEnd: '13:00',
        pauses: [{ name: 'Pause', start: '10:00', minutes: 15 }],
      },
      expected: [
        '7h30-8h30',
        '8h30-9h30',
        '9h30-10h',
        '[10h-10h15 (Pause)]',
        '10h15-11h15',
        '11h15-12h15',
        '12h15-13h',
      ],
    },
    {
      name: 'a pause of 0 minutes lasts one minute',
      fields: { dayStart: '08:00', dayEnd: '10:00', pauses: [{ name: 'Appel', start: '09:00', minutes: 0 }] },
      expected: ['8h-9h', '[9h-9h01 (Appel)]', '9h01-10h'],
    },
    {
      name: 'a pause at or after the end of the day is left out, pauses are taken in time order',
      fields: {
        dayStart: '08:00',
        dayEnd: '11:00',
        pauses: [
          { name: 'Soir', start: '11:00', minutes: 30 },
          { name: 'Récré', start: '09:00', minutes: 10 },
        ],
      },
      expected: ['8h-9h', '[9h-9h10 (Récré)]', '9h10-10h10', '10h10-11h'],
    },
    {
      name: 'an end before the start gives nothing',
      fields: { dayStart: '12:00', dayEnd: '08:00', pauses: [] },
      expected: [],
    },
  ])('$name', ({ fields, expected }) => expect(labels(generatePeriods(fields))).toEqual(expected));
});

test.each([
  [480, 540, '8h-9h'],
  [510, 615, '8h30-10h15'],
  [600, 540, '10h-9h'],
])('label of %i to %i is %s', (start, end, label) => expect(periodLabel(start, end)).toBe(label));

test.each([
  ['08:00', 480],
  ['8', 480],
  ['07:30', 450],
  ['', null],
  ['8h', null],
])('clock %j is %j minutes', (text, minutes) => expect(minutesOfClock(text)).toBe(minutes));

describe('reading the generator back from the grid', () => {
  test('a generated grid gives back its start, end and pauses', () => {
    const fields = {
      dayStart: '07:30',
      dayEnd: '17:00',
      pauses: [{ name: 'Déjeuner', start: '12:30', minutes: 90 }],
    };
    expect(fieldsFromPeriods(generatePeriods(fields), initialGeneratorFields)).toEqual(fields);
  });

  test('labels it cannot read leave the earlier values', () => {
    const periods: Period[] = [
      { label: 'Première heure', is_break: false },
      { label: '9h-10h', is_break: false },
      { label: 'Récréation', is_break: true },
    ];
    expect(fieldsFromPeriods(periods, initialGeneratorFields)).toEqual(initialGeneratorFields);
  });

  test('a break without a name is a "Pause"; the start is read only with the end', () => {
    const periods: Period[] = [
      { label: '8h-9h', is_break: false },
      { label: '9h-9h20', is_break: true },
      { label: '9h20-10h20 (fin)', is_break: false },
    ];
    expect(fieldsFromPeriods(periods, initialGeneratorFields)).toEqual({
      dayStart: '08:00',
      dayEnd: '10:20',
      pauses: [{ name: 'Pause', start: '09:00', minutes: 20 }],
    });
    expect(
      fieldsFromPeriods(
        [
          { label: '9h-10h', is_break: false },
          { label: 'fin', is_break: false },
        ],
        initialGeneratorFields,
      ).dayStart,
    ).toBe('08:00');
  });
});
