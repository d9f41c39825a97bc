import { expect, test } from 'vitest';

import { followUpSchool } from '../lib/followUp/followUpFixture';
import { pageFigures } from './pageFigures';
import { registerSessions, type RegisterFilter } from './reports/registerFilter';
import { classChoices, rangeOf, rangeText, type RangeChoice } from './reports/reportRange';
import { teacherFollowUp } from '../lib/followUp/followUp';

test('the pending count and the absences to make up, by date then teacher order', () => {
  const project = followUpSchool();
  const figures = pageFigures(project);
  expect(figures.pendingCount).toBe(2);
  expect(
    figures.absencesToMakeUp.map(
      ({ teacher, session }) => `${session.date} ${teacher.name} ${session.activityId}`,
    ),
  ).toEqual([
    '2024-09-09 Awa Diallo a-maths',
    '2024-09-09 Fatou Sow a-eps',
    '2024-09-16 Awa Diallo a-maths',
    '2024-09-16 Moussa Ndiaye a-francais',
  ]);
  expect(pageFigures(project)).toBe(figures);
});

test('an absent course of two teachers is to be made up by each', () => {
  const project = followUpSchool();
  const absent = {
    ...project.attendance_exceptions[2],
    id: 'x-sciences-absent',
    date: '2024-09-02',
    status: 'Absent' as const,
  };
  const figures = pageFigures({
    ...project,
    attendance_exceptions: [...project.attendance_exceptions, absent],
  });
  expect(
    figures.absencesToMakeUp.filter(({ session }) => session.exceptionId === 'x-sciences-absent'),
  ).toHaveLength(2);
});

test.each<{ name: string; filter: Partial<RegisterFilter>; dates: string[] }>([
  { name: 'one day', filter: { view: 'day', day: '2024-09-09' }, dates: ['2024-09-09', '2024-09-09'] },
  {
    name: 'one month, absences only',
    filter: { view: 'month', month: '2024-09', status: 'Absent' },
    dates: ['2024-09-09', '2024-09-16'],
  },
  {
    name: 'an open-ended custom range',
    filter: { view: 'custom', from: '2024-10-03' },
    dates: ['2024-10-07', '2024-10-07'],
  },
  {
    name: 'every session, cancelled only',
    filter: { view: 'all', status: 'Cancelled' },
    dates: ['2024-09-09'],
  },
])("the register's filter: $name", ({ filter, dates }) => {
  const sessions = teacherFollowUp(followUpSchool(), 't-diallo').sessions;
  const base: RegisterFilter = { view: 'all', day: '', month: '', from: '', to: '', status: null };
  expect(registerSessions(sessions, { ...base, ...filter }).map((session) => session.date)).toEqual(dates);
});

test.each<{ choice: Partial<RangeChoice>; range: unknown; text: string }>([
  { choice: { kind: 'year' }, range: undefined, text: 'Année scolaire complète' },
  {
    choice: { kind: 'today' },
    range: { start: '2024-09-09', end: '2024-09-09' },
    text: 'Lundi 9 septembre 2024',
  },
  { choice: { kind: 'month' }, range: { start: '2024-02-01', end: '2024-02-29' }, text: 'Février 2024' },
  { choice: { kind: 'custom', to: '' }, range: undefined, text: 'Période non définie' },
  {
    choice: { kind: 'custom' },
    range: { start: '2024-09-10', end: '2024-09-20' },
    text: 'Du 10/09/2024 au 20/09/2024',
  },
])('the range $text', ({ choice, range, text }) => {
  const full: RangeChoice = {
    kind: 'year',
    today: '2024-09-09',
    month: '2024-02',
    from: '2024-09-10',
    to: '2024-09-20',
    ...choice,
  };
  expect(rangeOf(full)).toEqual(range);
  expect(rangeText(full)).toBe(text);
});

test('a level takes its classes, a class itself alone', () => {
  const choices = classChoices(followUpSchool());
  expect(choices.map((choice) => [choice.label, [...choice.setIds]])).toEqual([
    ['Niveau — 6e', ['y-6e', 'c-6a', 'c-6b']],
    ['6e A', ['c-6a']],
    ['6e B', ['c-6b']],
  ]);
});
