import { describe, expect, test } from 'vitest';

import type { Institution, PlacedActivity } from '../documentTypes';
import { followUpSummary, sessionsOfDay, teacherFollowUps } from './followUp';
import { followUpSchool } from './followUpFixture';
import { timetableSpans } from './followUpIndex';
import {
  overallRow,
  reasonRows,
  rowsByMonth,
  rowsBySubject,
  rowsByTeacher,
  type HoursReportRow,
  type ReportFilter,
} from './followUpReport';

// The fixture's year runs from 09-02 to 10-13; the timetable is replaced on Monday 09-30, the
// first day after the vacation, and the page is read at the end of the year.
const today = '2024-10-13';
const switchDay = '2024-09-30';
const school = followUpSchool();
const before = school.last_generation!.placements;

/**
 * The new week: maths' Monday block on Tuesday, French on Thursday, the sciences taken out: every
 * strike, absence and cancellation of September would fall on a free period of this timetable.
 */
const after: PlacedActivity[] = before.flatMap((placement): PlacedActivity[] => {
  if (placement.activity_id === 'a-sciences') return [];
  if (placement.activity_id === 'a-francais') return [{ ...placement, start: { day: 3, period: 1 } }];
  if (placement.activity_id === 'a-maths' && placement.block_index === 0)
    return [{ ...placement, start: { day: 1, period: 0 } }];
  return [placement];
});

/** What a regeneration on `date` leaves: the old placements kept for the days before it. */
function regenerated(project: Institution, date: string, placements: PlacedActivity[]): Institution {
  return {
    ...project,
    last_generation: { ...project.last_generation!, placements },
    replaced_timetables: [
      ...project.replaced_timetables,
      { replaced_on: date, placements: project.last_generation!.placements },
    ],
  };
}

/** Every statistic of a range, as the page and its PDF tables show them. */
function statistics(project: Institution, filter: ReportFilter): string {
  return JSON.stringify({
    teachers: rowsByTeacher(project, filter, today),
    subjects: rowsBySubject(project, filter, today),
    months: rowsByMonth(project, filter, today),
    total: overallRow(project, filter, today),
    reasons: reasonRows(project, filter, today),
  });
}

const september: ReportFilter = { range: { start: '2024-09-01', end: '2024-09-30' } };
const beforeSwitch: ReportFilter = { range: { start: '2024-09-01', end: '2024-09-29' } };
const october: ReportFilter = { range: { start: '2024-10-01', end: '2024-10-31' } };

describe('a timetable replaced in the middle of the year', () => {
  const changed = regenerated(school, switchDay, after);

  test("the past months' statistics are byte-identical; the days from the switch on follow the new week", () => {
    expect(statistics(changed, beforeSwitch)).toBe(statistics(school, beforeSwitch));
    // 09-30 is the new timetable's first day: September differs by that Monday alone.
    expect(statistics(changed, september)).not.toBe(statistics(school, september));
    expect(statistics(changed, october)).not.toBe(statistics(school, october));
    // Replacing every placement without keeping the old ones rewrites the past: the fault.
    const forgetful = { ...changed, replaced_timetables: [] };
    expect(statistics(forgetful, beforeSwitch)).not.toBe(statistics(school, beforeSwitch));
  });

  test("a day's sessions come from the timetable in force that day", () => {
    expect(sessionsOfDay(changed, '2024-09-16', today)).toEqual(sessionsOfDay(school, '2024-09-16', today));
    expect(sessionsOfDay(changed, '2024-09-30', today).map((session) => session.activityId)).toEqual([
      'a-eps',
    ]);
    // The deleted course's Tuesday placement shows nothing.
    expect(sessionsOfDay(changed, '2024-10-01', today).map((session) => session.activityId)).toEqual([
      'a-maths',
    ]);
    expect(sessionsOfDay(changed, '2024-10-03', today).map((session) => session.activityId)).toEqual([
      'a-francais',
    ]);
  });

  test("each teacher's sessions before the switch, with their declarations, stay as they were", () => {
    const pastOf = (project: Institution) =>
      [...teacherFollowUps(project, today)].map(([id, followUp]) => [
        id,
        followUp.sessions.filter((session) => session.date < switchDay),
      ]);
    expect(JSON.stringify(pastOf(changed))).toBe(JSON.stringify(pastOf(school)));
    // The year's figures: the strike of 09-16 still counts, as lost, on the old Monday.
    const strike = rowsByTeacher(changed, beforeSwitch, today).find((row) => row.key === 't-ndiaye');
    expect(strike?.lostHours).toBe(1);
  });

  test('the same day replaced twice keeps one earlier timetable; one before the year keeps none', () => {
    const twice = regenerated(changed, switchDay, before);
    expect(timetableSpans(twice).map(({ from, until }) => [from, until])).toEqual([
      ['', switchDay],
      [switchDay, ''],
    ]);
    const early = regenerated(school, '2024-09-01', after);
    expect(statistics(early, september)).toBe(
      statistics({ ...school, last_generation: early.last_generation }, september),
    );
  });

  test('a document without replaced timetables reads as one timetable for the whole year', () => {
    const older = { ...school } as Partial<Institution>;
    delete older.replaced_timetables;
    expect(statistics(older as Institution, september)).toBe(statistics(school, september));
  });
});

const hourColumns = [
  'dueHours',
  'realizedHours',
  'lostHours',
  'madeUpHours',
  'cancelledHours',
  'pendingValidationHours',
  'upcomingHours',
] as const;

function sumOf<T>(rows: readonly T[], column: keyof T): number {
  return rows.reduce((sum, row) => sum + (row[column] as number), 0);
}

describe('every breakdown adds up to the total beside it', () => {
  const projects: [string, Institution][] = [
    ['one timetable', school],
    ['a timetable replaced on 09-30', regenerated(school, switchDay, after)],
  ];
  const filters: [string, ReportFilter][] = [
    ['the year', {}],
    ['September', september],
    ['October', october],
    ['6e B', { studentSetIds: new Set(['c-6b']) }],
  ];
  test.each(
    projects.flatMap(([name, project]) =>
      filters.map(([range, filter]) => ({ name, range, project, filter })),
    ),
  )('$name, $range', ({ project, filter }) => {
    for (const now of ['2024-09-20', today]) {
      const total = overallRow(project, filter, now);
      // Per month every session counts once; per subject too.
      for (const rows of [rowsByMonth(project, filter, now), rowsBySubject(project, filter, now)]) {
        for (const column of hourColumns)
          expect(sumOf<HoursReportRow>(rows, column), column).toBe(total[column]);
      }
      const reasons = reasonRows(project, filter, now);
      expect(sumOf(reasons, 'lostHours')).toBe(total.lostHours);
      expect(sumOf(reasons, 'madeUpHours')).toBe(total.madeUpHours);
      expect(sumOf(reasons, 'cancelledHours')).toBe(total.cancelledHours);
      expect(sumOf(reasons, 'pendingValidationHours')).toBe(total.pendingValidationHours);
      for (const row of reasons)
        expect(row.hours).toBe(
          row.lostHours + row.madeUpHours + row.cancelledHours + row.pendingValidationHours,
        );
    }
  });

  test("the whole school's hours are the teachers' hours added up", () => {
    const project = regenerated(school, switchDay, after);
    const summary = followUpSummary(project, today);
    const teachers = [...teacherFollowUps(project, today).values()];
    expect(summary.dueHours).toBe(sumOf(teachers, 'dueHours'));
    expect(summary.realizedHours).toBe(sumOf(teachers, 'realizedHours'));
    expect(summary.dueHours).toBe(
      summary.realizedHours +
        summary.pendingAbsenceHours +
        summary.pendingValidationHours +
        summary.upcomingHours,
    );
  });
});
