import { describe, expect, it } from 'vitest';

import type { TimeGrid } from '../../lib/documentTypes';
import { buildGridFromSessions, mapSessionsToGrid, periodWindows } from './gridMapping';
import type { ParsedSession } from '../timetableText';

const grid: TimeGrid = {
  days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
  periods: ['8h-9h', '9h-10h', '10h-10h15', '10h15-11h15', '11h15-12h15', '15h', '16h'].map((label) => ({
    label,
    is_break: label === '10h-10h15',
  })),
};

const at = (hours: number) => Math.round(hours * 60);
const course = (
  day: number,
  from: number,
  to: number,
  subjectName = 'Maths',
  teacherName = 'M. X',
): ParsedSession => ({
  day,
  startMinutes: at(from),
  endMinutes: at(to),
  subjectName,
  teacherName,
});

describe('period windows', () => {
  it('reads ranges, runs a lone time to the next later one and gives breaks nothing', () => {
    expect(periodWindows(grid)).toEqual([
      { start: 480, end: 540 },
      { start: 540, end: 600 },
      null,
      { start: 615, end: 675 },
      { start: 675, end: 735 },
      { start: 900, end: 960 },
      { start: 960, end: 1020 },
    ]);
  });

  it('has no window for a label without a clock time', () => {
    expect(periodWindows({ days: [], periods: [{ label: 'P1', is_break: false }] })).toEqual([null]);
  });
});

describe('mapping onto the grid', () => {
  it.each([
    ['08:00-10:00', course(0, 8, 10), [[0, 2]], 0],
    [
      '08:00-12:00 splits at the break',
      course(0, 8, 12),
      [
        [0, 2],
        [3, 2],
      ],
      1,
    ],
    ['08:30-09:30 goes to the earlier half', course(0, 8.5, 9.5), [[0, 1]], 1],
    ['10:00-10:30 never lands on the break', course(0, 10, 10.5), [[3, 1]], 1],
    ['16:00-18:00 on the last lone time', course(0, 16, 18), [[6, 1]], 1],
    ['10:15-12:15 fits exactly', course(2, 10.25, 12.25), [[3, 2]], 0],
  ])('%s', (_, session, runs, adjusted) => {
    const result = mapSessionsToGrid([session], grid);
    expect(result.mapped.map((row) => [row.periodIndex, row.duration])).toEqual(runs);
    expect(result.mapped.every((row) => row.day === session.day && row.subjectName === 'Maths')).toBe(true);
    expect(result.adjusted).toBe(adjusted);
    expect(result.warnings).toEqual([]);
  });

  it('skips and explains courses outside the days or the hours', () => {
    const result = mapSessionsToGrid(
      [course(0, 7, 7.5, 'EPS'), course(6, 8, 9, 'Arabe'), course(1, 8, 9)],
      grid,
    );
    expect(result.warnings).toEqual([
      'Cours "EPS" (Lundi 07:00-07:30) : aucune période de la grille horaire ne correspond à cet horaire.',
      'Cours "Arabe" : jour hors de la grille horaire actuelle.',
    ]);
    expect(result.mapped).toHaveLength(1);
  });

  it('maps two courses at the same hours independently', () => {
    const result = mapSessionsToGrid([course(0, 8, 9, 'Anglais'), course(0, 8, 9, 'Espagnol')], grid);
    expect(result.mapped.map((row) => [row.subjectName, row.periodIndex])).toEqual([
      ['Anglais', 0],
      ['Espagnol', 0],
    ]);
  });

  it('gives every course the second warning on a grid without periods', () => {
    expect(mapSessionsToGrid([course(0, 8, 9)], { days: ['Lundi'], periods: [] }).warnings).toHaveLength(1);
    expect(mapSessionsToGrid([], grid)).toEqual({ mapped: [], warnings: [], adjusted: 0 });
  });
});

describe('grid from the files', () => {
  const labels = (sessions: ParsedSession[]) =>
    buildGridFromSessions(sessions).periods.map((period) => period.label);
  const base = [course(0, 8, 10), course(1, 10.25, 12.25), course(2, 15, 17)];

  it('cuts hour-long periods and leaves gaps out', () => {
    const built = buildGridFromSessions(base);
    expect(built.days).toEqual(['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi']);
    expect(labels(base)).toEqual(['8h-9h', '9h-10h', '10h15-11h15', '11h15-12h15', '15h-16h', '16h-17h']);
    expect(built.periods.some((period) => period.is_break)).toBe(false);
  });

  it('cuts at every course edge', () => {
    expect(labels([...base, course(3, 8, 9 + 20 / 60)]).slice(0, 3)).toEqual([
      '8h-9h',
      '9h-9h20',
      '9h20-10h',
    ]);
  });

  it('keeps a last piece of up to 75 minutes whole', () => {
    expect(labels([course(0, 8, 9.25)])).toEqual(['8h-9h15']);
    expect(labels([course(0, 8, 9.5)])).toEqual(['8h-9h', '9h-9h30']);
  });

  it('runs to Saturday when a course is on Saturday', () => {
    expect(buildGridFromSessions([...base, course(5, 8, 9)]).days.at(-1)).toBe('Samedi');
  });
});
