import { describe, expect, test } from 'vitest';

import { followUpSchool } from '../lib/followUp/followUpFixture';
import { absenceAge } from './absences/AbsencesDialog';
import { dayView, periodLabel, projectNames, sessionsByTeacher } from './sessionView';

const school = followUpSchool();

test.each([
  { name: 'one period', period: 0, duration: 1, label: '8h-9h' },
  { name: 'a 2-period block joins its ends', period: 0, duration: 2, label: '8h-10h' },
  { name: 'a block across the break', period: 2, duration: 3, label: '10h-12h15' },
  {
    name: 'a block running past the grid keeps its first label',
    period: 5,
    duration: 2,
    label: '12h15-13h15',
  },
  { name: 'a period the grid lacks', period: 7, duration: 1, label: 'Créneau 8' },
])('period label: $name', ({ period, duration, label }) => {
  expect(periodLabel(school.time_grid, period, duration)).toBe(label);
});

describe('the day the today view shows', () => {
  const subjects = (date: string, classId: string | null, status: null | 'Cancelled' = null) => {
    const view = dayView(school, date, { classId, status });
    return view.kind === 'sessions'
      ? view.sessions.map(
          (session) => `${projectNames(school).subjectName(session.activityId)} ${session.status}`,
        )
      : view;
  };

  test('a Monday with a declaration of each kind, in period order', () => {
    expect(subjects('2024-09-09', null)).toEqual([
      'Mathématiques Absent',
      'Français MadeUp',
      'Sciences physiques Cancelled',
      'Éducation physique Absent',
    ]);
  });

  test('the class filter keeps the courses that list the class, the status filter one status', () => {
    expect(subjects('2024-09-09', 'c-6b')).toEqual(['Français MadeUp', 'Sciences physiques Cancelled']);
    expect(subjects('2024-09-09', null, 'Cancelled')).toEqual(['Sciences physiques Cancelled']);
  });

  test('a day of a non-teaching period names it and shows no session', () => {
    expect(dayView(school, '2024-09-23', { classId: null, status: null })).toEqual({
      kind: 'holiday',
      period: school.calendar.non_teaching_periods[0],
    });
  });

  test('a day outside the year, or a year without bounds, shows none', () => {
    expect(dayView(school, '2024-10-14', { classId: null, status: null })).toEqual({
      kind: 'outside',
      start: '2024-09-02',
      end: '2024-10-13',
    });
    const unset = followUpSchool({ calendar: { ...school.calendar, year_end_date: null } });
    expect(dayView(unset, '2024-09-09', { classId: null, status: null }).kind).toBe('outside');
  });

  test("a course of two teachers shows under each of them, once in the day's list", () => {
    const view = dayView(school, '2024-09-02', { classId: null, status: null });
    if (view.kind !== 'sessions') throw new Error('a school day');
    const byTeacher = sessionsByTeacher(school, view.sessions);
    const sciences = (id: string) =>
      byTeacher.get(id)!.filter((session) => session.activityId === 'a-sciences');
    expect(sciences('t-diallo')).toHaveLength(1);
    expect(sciences('t-ndiaye')).toHaveLength(1);
    expect(view.sessions.filter((session) => session.activityId === 'a-sciences')).toHaveLength(1);
  });
});

test('names of a missing course read "?"', () => {
  const names = projectNames(school);
  expect([
    names.subjectName('a-deleted'),
    names.teacherNames('a-deleted'),
    names.classNames('a-deleted'),
  ]).toEqual(['?', '?', '?']);
  expect(names.subjectColour('a-deleted')).toBe('#999');
  expect(names.classNames('a-sciences')).toBe('6e A, 6e B');
});

test.each([
  { date: '2024-10-01', age: "Aujourd'hui", overdue: false },
  { date: '2024-09-18', age: '13 j', overdue: false },
  { date: '2024-09-17', age: '14 j', overdue: true },
])('an absence of $date is $age on 2024-10-01', ({ date, age, overdue }) => {
  expect(absenceAge(date, '2024-10-01')).toEqual({ text: age, overdue });
});
