// @vitest-environment node
import { describe, expect, test } from 'vitest';

import { followUpSchool } from './followUpFixture';
import {
  hoursTally,
  overallRow,
  reportSessions,
  rowsByMonth,
  rowsBySubject,
  rowsByTeacher,
  type ReportSession,
} from './followUpReport';

const hours = (
  dueHours: number,
  realizedHours: number,
  rest: Partial<Record<string, number | null>> = {},
) => ({
  dueHours,
  realizedHours,
  lostHours: 0,
  madeUpHours: 0,
  cancelledHours: 0,
  pendingValidationHours: 0,
  upcomingHours: 0,
  ...rest,
});

describe('report sessions', () => {
  test('the whole year: every placed session of an existing course, with its course and exception', () => {
    const sessions = reportSessions(followUpSchool());
    expect(sessions).toHaveLength(24);
    expect(
      sessions.find((session) => session.activityId === 'a-sciences' && session.date === '2024-09-09'),
    ).toEqual({
      activityId: 'a-sciences',
      blockIndex: 0,
      date: '2024-09-09',
      duration: 1,
      subjectId: 's-sciences',
      teacherIds: ['t-diallo', 't-ndiaye'],
      studentSetIds: ['c-6a', 'c-6b'],
      status: 'Cancelled',
      validated: true,
      exceptionId: 'x-sciences-0909',
    });
  });

  test.each([
    {
      name: 'a range inside the year',
      filter: { range: { start: '2024-09-09', end: '2024-09-16' } },
      count: 9,
    },
    {
      name: 'a range wider than the year is cut to it',
      filter: { range: { start: '2024-01-01', end: '2025-12-31' } },
      count: 24,
    },
    {
      name: 'a range outside the year',
      filter: { range: { start: '2025-01-01', end: '2025-01-31' } },
      count: 0,
    },
    {
      name: 'a range ending before it starts',
      filter: { range: { start: '2024-09-16', end: '2024-09-09' } },
      count: 0,
    },
    { name: 'one teacher, the shared course included', filter: { teacherId: 't-ndiaye' }, count: 10 },
    { name: 'one class', filter: { studentSetIds: new Set(['c-6b']) }, count: 10 },
    { name: 'a level lists no course itself', filter: { studentSetIds: new Set(['y-6e']) }, count: 0 },
    {
      name: 'one teacher, one class and one week',
      filter: {
        teacherId: 't-diallo',
        studentSetIds: new Set(['c-6a']),
        range: { start: '2024-09-02', end: '2024-09-08' },
      },
      count: 3,
    },
  ])('$name', ({ filter, count }) => {
    expect(reportSessions(followUpSchool(), filter)).toHaveLength(count);
  });

  test('nothing without the year bounds', () => {
    const school = followUpSchool({
      calendar: { year_start_date: '2024-09-02', year_end_date: null, non_teaching_periods: [] },
    });
    expect(reportSessions(school)).toEqual([]);
    expect(overallRow(school)).toEqual({
      key: 'overall',
      label: 'Total',
      ...hours(0, 0),
      realizationRate: null,
      lossRate: null,
    });
  });
});

describe('hours tally', () => {
  const session = (
    duration: number,
    status: ReportSession['status'],
    validated = true,
    date = '2024-09-02',
  ): ReportSession => ({
    activityId: 'a',
    blockIndex: 0,
    date,
    duration,
    subjectId: 's',
    teacherIds: [],
    studentSetIds: [],
    status,
    validated,
    exceptionId: status === 'Held' || status === 'Upcoming' ? null : 'x',
  });

  test.each([
    {
      name: 'two of three hours given, the third pending',
      sessions: [session(2, 'Held'), session(1, 'Absent', false)],
      tally: hours(3, 2, { pendingValidationHours: 1, realizationRate: 66.7, lossRate: 0 }),
    },
    {
      name: 'two of three hours given, the third lost',
      sessions: [session(2, 'Held'), session(1, 'Absent')],
      tally: hours(3, 2, { lostHours: 1, realizationRate: 66.7, lossRate: 33.3 }),
    },
    {
      name: 'a pending 2-period absence is due and pending, not lost',
      sessions: [session(2, 'Absent', false)],
      tally: hours(2, 0, { pendingValidationHours: 2, realizationRate: 0, lossRate: 0 }),
    },
    {
      name: 'a cancelled session is not due, only cancelled',
      sessions: [session(1, 'Cancelled')],
      tally: hours(0, 0, { cancelledHours: 1, realizationRate: null, lossRate: null }),
    },
    {
      name: 'a pending cancellation is due and pending',
      sessions: [session(1, 'Cancelled', false)],
      tally: hours(1, 0, { pendingValidationHours: 1, realizationRate: 0, lossRate: 0 }),
    },
    {
      name: 'a made-up session is given and made up',
      sessions: [session(2, 'MadeUp'), session(6, 'Held')],
      tally: hours(8, 8, { madeUpHours: 2, realizationRate: 100, lossRate: 0 }),
    },
    {
      name: 'halves round up',
      sessions: [session(1, 'Held'), ...Array.from({ length: 7 }, () => session(1, 'Absent'))],
      tally: hours(8, 1, { lostHours: 7, realizationRate: 12.5, lossRate: 87.5 }),
    },
    { name: 'no session', sessions: [], tally: hours(0, 0, { realizationRate: null, lossRate: null }) },
    {
      // Today is 2024-09-05: the two sessions of the 10th are due but neither given nor lost, the
      // rates are shares of the 3 hours due so far.
      name: 'sessions after today are due, still to come, and out of the rates',
      sessions: [
        session(2, 'Held'),
        session(1, 'Absent'),
        session(3, 'Upcoming', true, '2024-09-10'),
        session(1, 'Absent', true, '2024-09-10'),
      ],
      tally: hours(7, 2, { lostHours: 1, upcomingHours: 4, realizationRate: 66.7, lossRate: 33.3 }),
    },
    {
      name: 'a pending declaration after today waits for validation, not in the sessions to come',
      sessions: [session(2, 'Absent', false, '2024-09-10'), session(1, 'Cancelled', true, '2024-09-10')],
      tally: hours(2, 0, { pendingValidationHours: 2, cancelledHours: 1, realizationRate: 0, lossRate: 0 }),
    },
  ])('$name', ({ sessions, tally }) => {
    expect(hoursTally(sessions, '2024-09-05')).toEqual(tally);
  });
});

describe('report rows', () => {
  test('by teacher: the project order, a shared course in both rows, no row without sessions', () => {
    expect(
      rowsByTeacher(followUpSchool()).map(
        ({ key, label, dueHours, realizedHours, lostHours, cancelledHours, pendingValidationHours }) => [
          key,
          label,
          dueHours,
          realizedHours,
          lostHours,
          cancelledHours,
          pendingValidationHours,
        ],
      ),
    ).toEqual([
      ['t-diallo', 'Awa Diallo', 18, 14, 2, 1, 2],
      ['t-ndiaye', 'Moussa Ndiaye', 9, 8, 1, 1, 0],
      ['t-sow', 'Fatou Sow', 5, 4, 0, 0, 1],
    ]);
  });

  test('by subject: names in French order, accents beside their letter', () => {
    expect(rowsBySubject(followUpSchool()).map((row) => [row.label, row.dueHours])).toEqual([
      ['Éducation physique', 5],
      ['Français', 5],
      ['Mathématiques', 14],
      ['Sciences physiques', 4],
    ]);
  });

  test('by subject: a subject that no longer exists reads "?"', () => {
    const school = followUpSchool();
    const rows = rowsBySubject({
      ...school,
      subjects: school.subjects.filter((subject) => subject.id !== 's-eps'),
    });
    expect(rows[0]).toMatchObject({ key: 's-eps', label: '?' });
  });

  test('by month, in calendar order, with the year total', () => {
    const school = followUpSchool();
    expect(rowsByMonth(school)).toEqual([
      {
        key: '2024-09',
        label: 'Septembre 2024',
        ...hours(22, 16, { lostHours: 3, madeUpHours: 1, cancelledHours: 1, pendingValidationHours: 3 }),
        realizationRate: 72.7,
        lossRate: 13.6,
      },
      { key: '2024-10', label: 'Octobre 2024', ...hours(6, 6), realizationRate: 100, lossRate: 0 },
    ]);
    expect(overallRow(school)).toEqual({
      key: 'overall',
      label: 'Total',
      ...hours(28, 22, { lostHours: 3, madeUpHours: 1, cancelledHours: 1, pendingValidationHours: 3 }),
      realizationRate: 78.6,
      lossRate: 10.7,
    });
  });

  test('a class over two weeks: 66.7 % given, 33.3 % lost', () => {
    const filter = { studentSetIds: new Set(['c-6b']), range: { start: '2024-09-09', end: '2024-09-16' } };
    expect(overallRow(followUpSchool(), filter)).toMatchObject({
      dueHours: 3,
      realizedHours: 2,
      lostHours: 1,
      madeUpHours: 1,
      cancelledHours: 1,
      realizationRate: 66.7,
      lossRate: 33.3,
    });
  });
});
