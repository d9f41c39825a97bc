import { describe, expect, it } from 'vitest';

import type { SurveillanceAssignment } from '../../lib/documentTypes';
import {
  assignLanes,
  boardDays,
  dropTest,
  labelInterval,
  levelTags,
  teachingBlocks,
  timeRange,
} from './boardModel';
import { examSchool, examSchoolWithLessons, session, studentSet } from '../testing/examSchool';

describe('timeRange', () => {
  it('keeps 08:00–17:00 at least and widens to whole hours', () => {
    expect(timeRange([session('a', { start_time: '09:00' }), session('b', { start_time: '10:00' })])).toEqual(
      { start: 480, end: 1020 },
    );
    expect(
      timeRange([
        session('a', { start_time: '16:15', duration_hours: 2 }),
        session('b', { start_time: '07:30' }),
      ]),
    ).toEqual({
      start: 420,
      end: 1140,
    });
  });
});

describe('assignLanes', () => {
  it('shares the width between overlapping items and gives a later one the whole width', () => {
    const slots = assignLanes([
      { start: 480, end: 600 },
      { start: 510, end: 600 },
      { start: 600, end: 660 },
    ]);
    expect(slots).toEqual([
      { lane: 0, lanes: 2 },
      { lane: 1, lanes: 2 },
      { lane: 0, lanes: 1 },
    ]);
  });

  it('reuses a freed lane inside one cluster', () => {
    // A long exam overlaps two short ones that follow each other: two lanes, not three.
    expect(
      assignLanes([
        { start: 480, end: 720 },
        { start: 480, end: 540 },
        { start: 540, end: 600 },
      ]),
    ).toEqual([
      { lane: 0, lanes: 2 },
      { lane: 1, lanes: 2 },
      { lane: 1, lanes: 2 },
    ]);
  });
});

describe('boardDays', () => {
  const week = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'];
  it('shows the school days between the first and last exam, and a Sunday with an exam', () => {
    // Friday 2026-03-13 to Tuesday 2026-03-17.
    const sessions = [session('a', { date: '2026-03-13' }), session('b', { date: '2026-03-17' })];
    expect(boardDays(examSchool({ time_grid: { days: week, periods: [] } }), sessions)).toEqual([
      '2026-03-13',
      '2026-03-14',
      '2026-03-16',
      '2026-03-17',
    ]);
    const withSunday = [...sessions, session('c', { date: '2026-03-15' })];
    expect(boardDays(examSchool({ time_grid: { days: week, periods: [] } }), withSunday)).toHaveLength(5);
  });

  it('shows every day without a grid, and nothing without a dated session', () => {
    const sessions = [session('a', { date: '2026-03-13' }), session('b', { date: '2026-03-15' })];
    expect(boardDays(examSchool(), sessions)).toEqual(['2026-03-13', '2026-03-14', '2026-03-15']);
    expect(boardDays(examSchool(), [session('a', { date: '' })])).toEqual([]);
  });
});

describe('dropTest', () => {
  const assign = (session_id: string, id: string): SurveillanceAssignment => ({
    session_id,
    surveillant_kind: 'Teacher',
    surveillant_id: id,
    locked: false,
  });
  const moved = session('m', { student_set_id: '6a', room_id: 'r1', duration_hours: 3 });
  const sessions = [
    moved,
    session('sameClass', { student_set_id: '6a', room_id: 'r9', date: '2026-03-10', start_time: '08:00' }),
    session('sameRoom', { student_set_id: '3a', room_id: 'r1', date: '2026-03-10', start_time: '14:00' }),
    session('sharedPerson', { student_set_id: '6b', room_id: 'r2', date: '2026-03-10', start_time: '11:00' }),
  ];
  const assignments = [assign('m', 't1'), assign('sharedPerson', 't1')];
  it.each([
    ['ends after 20:00', '2026-03-11', 18 * 60, 'busy'],
    ['ends at 20:00', '2026-03-11', 17 * 60, 'free'],
    ['meets its class', '2026-03-10', 9 * 60, 'busy'],
    ['meets its room', '2026-03-10', 12 * 60, 'busy'],
    ['only a surveillant is busy', '2026-03-10', 10 * 60, 'warn'],
    ['nothing in the way', '2026-03-12', 8 * 60, 'free'],
  ])('%s', (_, date, minute, verdict) => {
    expect(dropTest([moved], date, minute, sessions, assignments)).toBe(verdict);
  });
});

describe('levelTags', () => {
  it('tags classes from their level, in the fixed order, and a lone class from its own name', () => {
    const project = examSchool({
      student_sets: [
        studentSet('six', 'Sixième', 'Year'),
        studentSet('trois', 'Troisième', 'Year'),
        studentSet('sec', 'Seconde', 'Year'),
        studentSet('term', 'Terminale', 'Year'),
        studentSet('6a', '6e A', 'Class', 'six'),
        studentSet('3a', '3e A', 'Class', 'trois'),
        studentSet('2s', '2nde S', 'Class', 'sec'),
        studentSet('tl', 'Tle L', 'Class', 'term'),
        studentSet('free', '4e Z', 'Class'),
      ],
    });
    const of = (...classes: string[]) =>
      levelTags(
        project,
        classes.map((c) => session(c, { student_set_id: c })),
      );
    expect(of('6a')).toBe('6e');
    expect(of('3a')).toBe('3e');
    expect(of('tl', '2s')).toBe('2nde · Tle');
    expect(of('free', '6a')).toBe('6e · 4e');
  });
});

describe('teaching blocks', () => {
  it.each([
    ['8h-9h', { start: 480, end: 540 }],
    ['08:00 – 09:30', { start: 480, end: 570 }],
    ['10 H 15 - 11h', { start: 615, end: 660 }],
    ['Récréation', null],
    ['9h-8h', null],
  ])('reads the period label %s', (label, interval) => expect(labelInterval(label)).toEqual(interval));

  it('spans a placed block over its periods for each of its teachers', () => {
    const project = examSchoolWithLessons();
    expect(teachingBlocks(project, 't1', 1)).toEqual([{ start: 480, end: 600, label: 'Mathématiques' }]);
    expect(teachingBlocks(project, 't1', 0)).toEqual([]);
    expect(teachingBlocks(project, 't2', 1)).toEqual([]);
  });
});
