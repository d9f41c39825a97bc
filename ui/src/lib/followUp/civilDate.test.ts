// @vitest-environment node
import { describe, expect, test } from 'vitest';

import {
  addDays,
  dateOfDay,
  dayNumber,
  daysBetween,
  isReadableDate,
  longDateLabel,
  monthBounds,
  monthLabel,
  todayDate,
  weekdayOf,
} from './civilDate';

// These tests also run with TZ set to zones fourteen and eleven hours from UTC (see the test list):
// every answer must be the same in each.

test('the time zone the run asked for is the one in force', () => {
  const asked = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env.TZ;
  if (asked) expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe(asked);
});

test.each([
  { name: 'a plain step', date: '2024-09-02', days: 7, expected: '2024-09-09' },
  { name: 'into the next month', date: '2024-09-30', days: 1, expected: '2024-10-01' },
  { name: 'onto a leap day', date: '2024-02-28', days: 1, expected: '2024-02-29' },
  { name: 'past February of a common year', date: '2023-02-28', days: 1, expected: '2023-03-01' },
  { name: 'into the next year', date: '2024-12-31', days: 1, expected: '2025-01-01' },
  { name: 'backwards over a year end', date: '2025-01-01', days: -1, expected: '2024-12-31' },
  { name: 'over the spring clock change', date: '2025-03-29', days: 2, expected: '2025-03-31' },
  { name: 'over the autumn clock change', date: '2024-10-26', days: 2, expected: '2024-10-28' },
  { name: 'a year of 366 days', date: '2024-01-01', days: 366, expected: '2025-01-01' },
  { name: 'a text that is not a date', date: '2024-02-30', days: 1, expected: null },
])('addDays: $name', ({ date, days, expected }) => {
  expect(addDays(date, days)).toBe(expected);
});

test.each([
  ['2024-09-02', true],
  ['2024-02-29', true],
  ['2023-02-29', false],
  ['2100-02-29', false],
  ['2000-02-29', true],
  ['2024-13-01', false],
  ['2024-00-10', false],
  ['2024-9-2', false],
  ['02/09/2024', false],
  ['', false],
])('isReadableDate(%s) is %s', (text, readable) => {
  expect(isReadableDate(text)).toBe(readable);
});

test('day numbers agree with the UTC calendar from 1970 to 2100, both ways', () => {
  for (let day = Date.UTC(1970, 0, 1) / 86400000; day <= Date.UTC(2100, 0, 1) / 86400000; day += 1) {
    const text = new Date(day * 86400000).toISOString().slice(0, 10);
    if (dayNumber(text) !== day || dateOfDay(day) !== text) {
      throw new Error(`day ${day}: ${text} reads ${dayNumber(text)} and writes ${dateOfDay(day)}`);
    }
  }
});

test.each([
  { date: '2024-09-01', weekday: 0 },
  { date: '2024-09-02', weekday: 1 },
  { date: '2024-09-07', weekday: 6 },
  { date: '2000-01-01', weekday: 6 },
  { date: '1969-12-31', weekday: 3 },
  { date: 'lundi', weekday: null },
])('weekdayOf($date) is $weekday', ({ date, weekday }) => {
  expect(weekdayOf(date)).toBe(weekday);
});

test('days between two dates count calendar days, whichever comes first', () => {
  expect(daysBetween('2024-09-02', '2024-09-16')).toBe(14);
  expect(daysBetween('2024-09-16', '2024-09-02')).toBe(-14);
  expect(daysBetween('2024-03-30', '2024-04-01')).toBe(2);
  expect(daysBetween('2024-09-02', 'demain')).toBeNull();
});

test.each([
  { month: '2024-02', bounds: { start: '2024-02-01', end: '2024-02-29' } },
  { month: '2100-02', bounds: { start: '2100-02-01', end: '2100-02-28' } },
  { month: '2024-09', bounds: { start: '2024-09-01', end: '2024-09-30' } },
  { month: '2024-12', bounds: { start: '2024-12-01', end: '2024-12-31' } },
  { month: '2024-13', bounds: null },
])('monthBounds($month)', ({ month, bounds }) => {
  expect(monthBounds(month)).toEqual(bounds);
});

test.each([
  ['2025-09', 'Septembre 2025'],
  ['2024-02', 'Février 2024'],
  ['2024-08', 'Août 2024'],
  ['2024-12', 'Décembre 2024'],
  ['2024-13', '2024-13'],
  ['septembre', 'septembre'],
])('monthLabel(%s) is %s', (month, label) => {
  expect(monthLabel(month)).toBe(label);
});

test.each([
  ['2024-09-02', 'Lundi 2 septembre 2024'],
  ['2024-12-01', 'Dimanche 1 décembre 2024'],
  ['2025-03-01', 'Samedi 1 mars 2025'],
  ['hier', 'hier'],
])('longDateLabel(%s) is %s', (date, label) => {
  expect(longDateLabel(date)).toBe(label);
});

describe('today', () => {
  // Half an hour after midnight and before midnight are on another UTC date in far zones: the
  // user's own calendar date is the one shown.
  test.each([
    { name: 'just after local midnight', clock: new Date(2024, 8, 2, 0, 30), expected: '2024-09-02' },
    { name: 'just before local midnight', clock: new Date(2024, 8, 2, 23, 30), expected: '2024-09-02' },
    { name: 'new year morning', clock: new Date(2025, 0, 1, 0, 5), expected: '2025-01-01' },
  ])('is the local calendar date $name', ({ clock, expected }) => {
    expect(todayDate(clock)).toBe(expected);
  });
});
