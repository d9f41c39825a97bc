import { describe, expect, it } from 'vitest';

import type { Activity, StudentSet, TimeGrid } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { buildGridFromSessions } from '../matching/gridMapping';
import { buildBatchPreview, createClass, initialChoices, type ImportFileEntry } from './batchPreview';
import { gridChangeForOthers, gridChangeText } from './gridChange';

const period = (label: string, is_break = false) => ({ label, is_break });
/** The school's grid: a morning with its 11h break. */
const schoolGrid: TimeGrid = {
  days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'],
  periods: [
    period('8h-9h'),
    period('9h-10h'),
    period('10h-11h'),
    period('11h-11h15', true),
    period('11h15-12h15'),
    period('12h15-13h15'),
  ],
};
const set = (id: string, parent_id: string | null = null, members: string[] = []): StudentSet => ({
  id,
  name: id,
  parent_id,
  level: members.length > 0 ? 'Group' : 'Class',
  student_count: 0,
  member_class_ids: members,
  vacation_id: null,
});
const activity = (id: string, classes: string[], duration = 1): Activity =>
  ({ id, student_set_ids: classes, blocks: [{ duration, relation: 'Free', locked_slot: null }] }) as Activity;
const placed = (activity_id: string, day: number, period: number) => ({
  activity_id,
  block_index: 0,
  start: { day, period },
  room_id: null,
});

// 6e A is imported; 6e B, and the option group it shares with 6e A, are not.
const project = makeProject({
  time_grid: schoolGrid,
  student_sets: [set('6a'), set('6b'), set('og-6ab', null, ['6a', '6b']), set('og-6a', null, ['6a'])],
  activities: [
    activity('a-6a', ['6a']),
    activity('a-6b-8h', ['6b']),
    activity('a-6b-1115', ['6b']),
    activity('a-6b-10h-2h', ['6b'], 2),
    activity('a-shared', ['og-6ab']),
    activity('a-option-6a', ['og-6a']),
  ],
  last_generation: {
    placements: [
      placed('a-6a', 0, 4),
      placed('a-6b-8h', 0, 0),
      placed('a-6b-1115', 1, 4),
      placed('a-6b-10h-2h', 2, 1),
      placed('a-shared', 3, 5),
      placed('a-option-6a', 4, 4),
    ],
    unplaced_activity_ids: [],
    soft_violations: 0,
    score: 100,
    diagnostics: [],
    unplaced_explanations: [],
    cancelled: false,
    quality_breakdown: null,
  },
});

describe('what a new grid does to the other classes', () => {
  it.each([
    ['the same grid', schoolGrid, 0, 0],
    // The break gone: 11h15-12h15 is now period 3, period 4 holds 12h15 and period 5 does not exist.
    [
      'hour periods without the break',
      {
        days: schoolGrid.days,
        periods: ['8h-9h', '9h-10h', '10h-11h', '11h15-12h15', '12h15-13h15'].map((l) => period(l)),
      },
      1,
      1,
    ],
    // A study hour at 13:15 added after the morning: nothing placed earlier moves.
    [
      'one period added at the end',
      { ...schoolGrid, periods: [...schoolGrid.periods, period('13h15-14h15')] },
      0,
      0,
    ],
    // Five days: the Saturday disappears, none of the others' sessions was on it.
    ['Monday to Friday', { ...schoolGrid, days: schoolGrid.days.slice(0, 5) }, 0, 0],
    // Periods of other times: every placed session of the others changes time.
    [
      'another school day',
      {
        days: schoolGrid.days,
        periods: ['7h-8h', '8h-9h', '9h-10h', '10h-11h', '11h-12h', '12h-13h'].map((l) => period(l)),
      },
      4,
      0,
    ],
    // A 2-hour course ending on a new break is unplaced.
    [
      'a break inside a course',
      {
        ...schoolGrid,
        periods: [
          period('8h-9h'),
          period('9h-10h'),
          period('10h-10h15', true),
          ...schoolGrid.periods.slice(3),
        ],
      },
      0,
      1,
    ],
  ])('%s: %i moved, %i unplaced', (_, grid, moved, unplaced) => {
    expect(gridChangeForOthers(project, grid as TimeGrid, ['6a'])).toEqual({ moved, unplaced });
  });

  it('counts every class as another one while none is chosen, and says so in French', () => {
    const hours = {
      days: schoolGrid.days,
      periods: ['7h-8h', '8h-9h', '9h-10h', '10h-11h', '11h-12h', '12h-13h'].map((l) => period(l)),
    };
    expect(gridChangeForOthers(project, hours, [createClass])).toEqual({ moved: 6, unplaced: 0 });
    expect(gridChangeText({ moved: 170, unplaced: 0 })).toBe(
      "170 séances d'autres classes changeront d'horaire.",
    );
    expect(gridChangeText({ moved: 3, unplaced: 2 })).toBe(
      "3 séances d'autres classes changeront d'horaire et 2 ne seront plus placées.",
    );
    expect(gridChangeText({ moved: 0, unplaced: 2 })).toBe(
      "2 séances d'autres classes ne seront plus placées.",
    );
    expect(gridChangeText({ moved: 0, unplaced: 0 })).toBe(
      "Aucune séance d'autres classes ne change d'horaire.",
    );
  });

  it('leaves an odd course out with its time instead of choosing the files’ grid', () => {
    const course = (day: number, start: number, end: number, subjectName: string) => ({
      day,
      startMinutes: start,
      endMinutes: end,
      subjectName,
      teacherName: 'M. Ba',
    });
    const timetable = (sessions: ReturnType<typeof course>[]) => ({
      className: '6e A',
      level: null,
      establishment: null,
      sessions,
      warnings: [],
    });
    const entries: ImportFileEntry[] = [
      { fileName: '6a.pdf', className: '6a', parsed: timetable([course(0, 480, 540, 'Maths')]) },
      { fileName: '6b.pdf', className: '6b', parsed: timetable([course(0, 795, 855, 'ETUDE')]) },
    ];
    expect(initialChoices(entries, project).useFileGrid).toBe(false);
    const preview = buildBatchPreview(entries, false, project);
    expect(preview.outsideProjectGrid).toBe(1);
    expect(preview.lost).toEqual([
      '6b — Cours "ETUDE" (Lundi 13:15-14:15) : aucune période de la grille horaire ne correspond à cet horaire.',
    ]);
    expect(preview.classes.map((entry) => entry.sessions.length)).toEqual([1, 0]);
    // Ticked by the user, the files' grid would move the sessions of the classes left alone.
    const files = buildGridFromSessions(entries.flatMap((entry) => entry.parsed.sessions));
    expect(files.periods.map((p) => p.label)).toEqual(['8h-9h', '13h15-14h15']);
    expect(gridChangeForOthers(project, files, ['6a'])).toEqual({ moved: 0, unplaced: 3 });
  });
});
