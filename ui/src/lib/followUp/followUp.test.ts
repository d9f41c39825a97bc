// @vitest-environment node
import { describe, expect, test } from 'vitest';

import type { NonTeachingPeriod } from '../documentTypes';
import { followUpSummary, sessionsOfDay, teacherFollowUp, teacherFollowUps } from './followUp';
import { followUpSchool } from './followUpFixture';
import { isInNonTeachingPeriod, isOnGridDay, weeklyDates } from './followUpIndex';

// Like the date tests, these run under far time zones too and must answer the same.

const period = (start_date: string, end_date: string): NonTeachingPeriod => ({
  id: `${start_date}`,
  label: 'Férié',
  start_date,
  end_date,
});

describe('weekly dates', () => {
  test.each([
    {
      name: 'every Monday of September 2024',
      start: '2024-09-02',
      end: '2024-09-30',
      day: 0,
      periods: [],
      dates: ['2024-09-02', '2024-09-09', '2024-09-16', '2024-09-23', '2024-09-30'],
    },
    {
      name: 'a one-day non-teaching period leaves its Monday out',
      start: '2024-09-02',
      end: '2024-09-30',
      day: 0,
      periods: [period('2024-09-16', '2024-09-16')],
      dates: ['2024-09-02', '2024-09-09', '2024-09-23', '2024-09-30'],
    },
    {
      name: 'a year starting on a Wednesday begins on the following Monday',
      start: '2024-09-04',
      end: '2024-09-30',
      day: 0,
      periods: [],
      dates: ['2024-09-09', '2024-09-16', '2024-09-23', '2024-09-30'],
    },
    {
      name: 'an end before the start',
      start: '2024-09-30',
      end: '2024-09-02',
      day: 0,
      periods: [],
      dates: [],
    },
    {
      name: 'a start that is not a date',
      start: '2024-09-31',
      end: '2024-10-31',
      day: 0,
      periods: [],
      dates: [],
    },
    {
      name: 'grid day 5 is Saturday, and the end date is included',
      start: '2024-09-01',
      end: '2024-09-14',
      day: 5,
      periods: [],
      dates: ['2024-09-07', '2024-09-14'],
    },
    {
      name: 'a seventh grid day is Sunday',
      start: '2024-09-01',
      end: '2024-09-15',
      day: 6,
      periods: [],
      dates: ['2024-09-01', '2024-09-08', '2024-09-15'],
    },
    {
      name: 'over the new year and a week of vacation',
      start: '2024-12-16',
      end: '2025-01-13',
      day: 0,
      periods: [period('2024-12-21', '2025-01-05')],
      dates: ['2024-12-16', '2025-01-06', '2025-01-13'],
    },
    {
      name: 'over a leap day and a clock change',
      start: '2024-02-26',
      end: '2024-04-04',
      day: 3,
      periods: [],
      dates: ['2024-02-29', '2024-03-07', '2024-03-14', '2024-03-21', '2024-03-28', '2024-04-04'],
    },
    {
      name: 'a period whose end comes before its start excludes nothing',
      start: '2024-09-02',
      end: '2024-09-16',
      day: 0,
      periods: [period('2024-09-16', '2024-09-02')],
      dates: ['2024-09-02', '2024-09-09', '2024-09-16'],
    },
  ])('$name', ({ start, end, day, periods, dates }) => {
    expect(weeklyDates(start, end, day, periods)).toEqual(dates);
  });

  test('the bounds of a non-teaching period are inside it', () => {
    const periods = [period('2024-12-21', '2025-01-05')];
    expect(
      ['2024-12-20', '2024-12-21', '2025-01-05', '2025-01-06'].map((date) =>
        isInNonTeachingPeriod(date, periods),
      ),
    ).toEqual([false, true, true, false]);
  });

  test.each([
    { date: '2024-09-02', day: 0, on: true },
    { date: '2024-09-02', day: 1, on: false },
    { date: '2024-09-07', day: 5, on: true },
    { date: '2024-09-08', day: 6, on: true },
    { date: '2024-09-31', day: 0, on: false },
  ])('isOnGridDay($date, $day) is $on', ({ date, day, on }) => {
    expect(isOnGridDay(date, day)).toBe(on);
  });
});

describe('teacher follow-up', () => {
  test.each([
    {
      name: 'an absence, a pending 2-period absence and a cancelled shared session',
      teacher: 't-diallo',
      figures: {
        dueHours: 18,
        realizedHours: 14,
        pendingAbsenceHours: 2,
        pendingValidationHours: 2,
        madeUpCount: 0,
      },
      sessions: 14,
    },
    {
      name: 'a made-up session, and of two exceptions for one session only the first',
      teacher: 't-ndiaye',
      figures: {
        dueHours: 9,
        realizedHours: 8,
        pendingAbsenceHours: 1,
        pendingValidationHours: 0,
        madeUpCount: 1,
      },
      sessions: 10,
    },
    {
      name: 'a block its course has lost counts one hour',
      teacher: 't-sow',
      figures: {
        dueHours: 5,
        realizedHours: 4,
        pendingAbsenceHours: 0,
        pendingValidationHours: 1,
        madeUpCount: 0,
      },
      sessions: 5,
    },
    {
      name: 'a teacher without courses',
      teacher: 't-fall',
      figures: {
        dueHours: 0,
        realizedHours: 0,
        pendingAbsenceHours: 0,
        pendingValidationHours: 0,
        madeUpCount: 0,
      },
      sessions: 0,
    },
  ])('$name', ({ teacher, figures, sessions }) => {
    const followUp = teacherFollowUp(followUpSchool(), teacher);
    expect(followUp).toMatchObject({ configured: true, ...figures });
    expect(followUp.sessions).toHaveLength(sessions);
  });

  test('sessions come by date, those of one date in placement order, with their exception', () => {
    const sessions = teacherFollowUp(followUpSchool(), 't-ndiaye').sessions;
    expect(sessions.slice(0, 4).map((session) => [session.date, session.activityId, session.status])).toEqual(
      [
        ['2024-09-02', 'a-francais', 'Held'],
        ['2024-09-02', 'a-sciences', 'Held'],
        ['2024-09-09', 'a-francais', 'MadeUp'],
        ['2024-09-09', 'a-sciences', 'Cancelled'],
      ],
    );
    expect(sessions.map((session) => session.date)).not.toContain('2024-09-23');
    expect(sessions[2]).toEqual({
      activityId: 'a-francais',
      blockIndex: 0,
      date: '2024-09-09',
      period: 0,
      duration: 1,
      roomId: 'r-2',
      status: 'MadeUp',
      makeupDate: '2024-09-14',
      note: null,
      reason: 'PersonalLeave',
      exceptionId: 'x-francais-0909',
      validated: true,
    });
    expect(
      sessions.find((session) => session.date === '2024-09-16' && session.activityId === 'a-francais'),
    ).toMatchObject({ status: 'Absent', exceptionId: 'x-francais-0916' });
  });

  test('a cancelled session stays in the list but counts in no total', () => {
    const school = followUpSchool();
    const withoutCancellation = followUpSchool({
      attendance_exceptions: school.attendance_exceptions.filter((each) => each.id !== 'x-sciences-0909'),
    });
    expect(teacherFollowUp(school, 't-diallo').dueHours).toBe(
      teacherFollowUp(withoutCancellation, 't-diallo').dueHours - 1,
    );
  });

  test('turning a declaration back to pending moves its hours from absence to validation', () => {
    const school = followUpSchool();
    const pending = followUpSchool({
      attendance_exceptions: school.attendance_exceptions.map((each) =>
        each.id === 'x-maths-0909' ? { ...each, validated: false } : each,
      ),
    });
    expect(teacherFollowUp(pending, 't-diallo')).toMatchObject({
      dueHours: 18,
      pendingAbsenceHours: 0,
      pendingValidationHours: 4,
    });
  });

  test.each([
    {
      name: 'a year end before its start: configured, but nothing to count',
      calendar: { year_start_date: '2024-10-13', year_end_date: '2024-09-02', non_teaching_periods: [] },
      configured: true,
    },
    {
      name: 'an empty bound: not configured',
      calendar: { year_start_date: '2024-09-02', year_end_date: '', non_teaching_periods: [] },
      configured: false,
    },
    {
      name: 'no bounds: not configured',
      calendar: { year_start_date: null, year_end_date: null, non_teaching_periods: [] },
      configured: false,
    },
  ])('$name', ({ calendar, configured }) => {
    const school = followUpSchool({ calendar });
    expect(teacherFollowUp(school, 't-diallo')).toEqual({
      configured,
      dueHours: 0,
      realizedHours: 0,
      upcomingHours: 0,
      pendingAbsenceHours: 0,
      pendingValidationHours: 0,
      madeUpCount: 0,
      sessions: [],
    });
    expect(followUpSummary(school)).toMatchObject({ configured, teacherCount: 4, dueHours: 0 });
  });

  test('a project without a timetable has teachers but no session', () => {
    const followUps = teacherFollowUps(followUpSchool({ last_generation: null }));
    expect([...followUps.keys()]).toEqual(['t-diallo', 't-ndiaye', 't-sow', 't-fall']);
    expect([...followUps.values()].every((each) => each.configured && each.sessions.length === 0)).toBe(true);
  });
});

describe('a year followed up to a given day', () => {
  // Monday 2024-09-09: Awa Diallo's 2-period maths is absent that day and pending a week later; the
  // shared sciences session of that day is cancelled.
  const today = '2024-09-09';

  test('the year stays due; only the sessions up to today are given or lost', () => {
    const school = followUpSchool();
    expect(teacherFollowUp(school, 't-diallo', today)).toMatchObject({
      dueHours: 18,
      realizedHours: 4,
      upcomingHours: 10,
      pendingAbsenceHours: 2,
      pendingValidationHours: 2,
      madeUpCount: 0,
    });
    // Before the year nothing is given yet (the pending declaration waits apart); after it,
    // nothing is still to come.
    expect(teacherFollowUp(school, 't-diallo', '2024-08-31')).toMatchObject({
      dueHours: 18,
      realizedHours: 0,
      upcomingHours: 16,
      pendingAbsenceHours: 0,
    });
    expect(teacherFollowUp(school, 't-diallo', '2024-12-15')).toMatchObject({
      realizedHours: 14,
      upcomingHours: 0,
    });
    expect(followUpSummary(school, today)).toMatchObject({
      dueHours: 32,
      realizedHours: 8,
      upcomingHours: 19,
    });
  });

  test('a session dated after today reads "Upcoming" unless something was declared for it', () => {
    const statuses = (date: string) =>
      sessionsOfDay(followUpSchool(), date, today).map((session) => [session.activityId, session.status]);
    expect(statuses('2024-09-16')).toEqual([
      ['a-maths', 'Absent'],
      ['a-francais', 'Absent'],
      ['a-sciences', 'Upcoming'],
      ['a-eps', 'Upcoming'],
    ]);
    expect(statuses('2024-09-02').map(([, status]) => status)).toEqual(['Held', 'Held', 'Held', 'Held']);
    const register = teacherFollowUp(followUpSchool(), 't-sow', today).sessions;
    expect(register.map((session) => [session.date, session.status])).toEqual([
      ['2024-09-02', 'Held'],
      ['2024-09-09', 'Absent'],
      ['2024-09-16', 'Upcoming'],
      ['2024-09-30', 'Upcoming'],
      ['2024-10-07', 'Upcoming'],
    ]);
  });
});

describe('school follow-up', () => {
  test('adds up the teachers (the shared course twice)', () => {
    expect(followUpSummary(followUpSchool())).toEqual({
      configured: true,
      teacherCount: 4,
      dueHours: 32,
      realizedHours: 26,
      upcomingHours: 0,
      pendingAbsenceHours: 3,
      pendingValidationHours: 3,
      madeUpCount: 1,
    });
  });
});

describe('sessions of a day', () => {
  test('a Monday: each status once, by period, ties in placement order, the deleted course left out', () => {
    const day = sessionsOfDay(followUpSchool(), '2024-09-09');
    expect(
      day.map((session) => [
        session.activityId,
        session.period,
        session.duration,
        session.status,
        session.validated,
      ]),
    ).toEqual([
      ['a-maths', 0, 2, 'Absent', true],
      ['a-francais', 0, 1, 'MadeUp', true],
      ['a-sciences', 4, 1, 'Cancelled', true],
      ['a-eps', 5, 1, 'Absent', false],
    ]);
    expect(day[0]).toMatchObject({
      note: 'congé maladie',
      reason: 'PersonalLeave',
      exceptionId: 'x-maths-0909',
      roomId: 'r-1',
    });
  });

  test.each([
    { name: 'a holiday still has its sessions', date: '2024-10-09', sessions: [['a-maths', 'Absent']] },
    { name: 'a day of the vacation too', date: '2024-09-25', sessions: [['a-maths', 'Held']] },
    { name: 'a date after the year too', date: '2025-06-04', sessions: [['a-maths', 'Held']] },
    { name: 'a Tuesday has only the deleted course', date: '2024-09-10', sessions: [] },
    { name: 'a text that is not a date has none', date: '2024-09-31', sessions: [] },
  ])('$name', ({ date, sessions }) => {
    expect(
      sessionsOfDay(followUpSchool(), date).map((session) => [session.activityId, session.status]),
    ).toEqual(sessions);
  });
});
