import { describe, expect, it } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import {
  durationOf,
  editAfterRemoval,
  existingCoursesOf,
  nothingToImport,
  prepareSinglePreview,
} from '../single/singlePreview';
import type { WordTable } from '../readers/wordReader';
import {
  associatedTables,
  doubledAssociations,
  replaceWithWordBatch,
  runWordBatch,
  undoWordBatch,
  type WordBatchClassResult,
} from './wordBatch';

const table = (label: string, subjectName: string): WordTable => ({
  label,
  parsed: {
    className: label,
    level: null,
    establishment: null,
    sessions: [{ day: 0, startMinutes: 480, endMinutes: 540, subjectName, teacherName: '' }],
    warnings: [],
  },
});

const activity = (id: string, classes: string[]) =>
  ({ id, student_set_ids: classes }) as Institution['activities'][number];

describe('the Word batch', () => {
  it('imports the associated tables only, in order, matching each against the previous answer', async () => {
    const tables = [table('6e A', 'MATHEMATIQUES'), table('6e B', 'Anglais'), table('6e C', 'Maths')];
    const work = associatedTables(tables, ['a', '', 'c']);
    expect(work.map((entry) => entry.classId)).toEqual(['a', 'c']);
    expect(doubledAssociations(['a', '', 'a', '', 'c'])).toEqual(new Set(['a']));

    const grid = { days: ['Lundi'], periods: [{ label: '8h-9h', is_break: false }] };
    const start = makeProject({ time_grid: grid, student_sets: [{ id: 'a', name: '6ème A' } as never] });
    // The first class creates the subject and its only teacher; the second finds both.
    const afterFirst = makeProject({
      time_grid: grid,
      subjects: [{ id: 's', name: 'Maths', short_name: 'MATHS', color: '#000000', hours_by_level: {} }],
      teachers: [
        {
          id: 't',
          name: 'M. Diop',
          short_name: '',
          subject_ids: ['s'],
          matricule: null,
          official_hours: null,
          assigned_class_ids: [],
        },
      ],
    });
    const sent: unknown[] = [];
    const answers = [afterFirst, afterFirst];
    const client = {
      importTimetableSessions: async (classId: string, sessions: unknown[]) => {
        sent.push([classId, sessions]);
        return {
          institution: answers.shift()!,
          sessions_imported: 1,
          skip_reasons: [],
          teachers_created: [],
          subjects_created: [],
          created_activity_ids: [`new-${classId}`],
          joined_activity_ids: [],
          not_placed: [],
          placed_despite_constraints: 0,
        };
      },
    };
    const results: WordBatchClassResult[] = [];
    await runWordBatch(client as never, start, work, (_, result) => results.push(result));
    expect(results.map((result) => [result.studentSetName, result.createdActivityIds])).toEqual([
      ['6ème A', ['new-a']],
      ['6e C', ['new-c']],
    ]);
    expect(sent).toEqual([
      ['a', [{ day: 0, period: 0, duration: 1, subject_name: 'MATHEMATIQUES', teacher_name: '' }]],
      ['c', [{ day: 0, period: 0, duration: 1, subject_name: 'Maths', teacher_name: 'M. Diop' }]],
    ]);
  });

  it('replaces the classes’ courses in one batch command and reports what waits to be placed', async () => {
    const grid = { days: ['Lundi'], periods: [{ label: '8h-9h', is_break: false }] };
    const start = makeProject({
      time_grid: grid,
      student_sets: [{ id: 'a', name: '3e A' } as never, { id: 'b', name: '3e B' } as never],
    });
    const sent: unknown[] = [];
    const client = {
      importTimetableBatch: async (jobs: unknown[], replaceExisting: boolean) => {
        sent.push([jobs, replaceExisting]);
        return {
          institution: start,
          classes: [
            {
              student_set_id: 'a',
              sessions_imported: 2,
              skip_reasons: [],
              not_placed: ['Arabe : à placer'],
              placed_despite_constraints: 0,
            },
            {
              student_set_id: 'b',
              sessions_imported: 1,
              skip_reasons: ['ligne vide'],
              not_placed: [],
              placed_despite_constraints: 0,
            },
          ],
          teachers_created: ['Awa Ba'],
          subjects_created: [],
          courses_removed: 9,
          teachers_removed: [],
          subjects_removed: [],
          groups_kept: [],
        };
      },
    };
    const work = [
      { table: table('3e A', 'Maths'), classId: 'a' },
      { table: table('3e B', 'Arabe'), classId: 'b' },
    ];
    const done = await replaceWithWordBatch(client as never, start, work);
    expect(sent).toEqual([
      [
        [
          {
            student_set_id: 'a',
            sessions: [{ day: 0, period: 0, duration: 1, subject_name: 'Maths', teacher_name: '' }],
          },
          {
            student_set_id: 'b',
            sessions: [{ day: 0, period: 0, duration: 1, subject_name: 'Arabe', teacher_name: '' }],
          },
        ],
        true,
      ],
    ]);
    expect(
      done.results.map((result) => [result.studentSetName, result.sessionsImported, result.notPlaced]),
    ).toEqual([
      ['3e A', 2, ['Arabe : à placer']],
      ['3e B', 1, []],
    ]);
    expect(done.answer.courses_removed).toBe(9);
  });

  it('undoes by deleting what it created and detaching only from activities still there', async () => {
    const calls: string[] = [];
    let activities = [
      activity('new1', ['a']),
      activity('shared', ['x', 'a']),
      activity('gone-later', ['y', 'b']),
    ];
    const client = {
      deleteActivity: async (id: string) => {
        calls.push(`delete ${id}`);
        activities = activities.filter((entry) => entry.id !== id && entry.id !== 'gone-later');
        return makeProject({ activities });
      },
      detachClassFromActivity: async (id: string, classId: string) => {
        calls.push(`detach ${classId} from ${id}`);
        return makeProject({ activities });
      },
    };
    const result = (studentSetId: string, created: string[], joined: string[]): WordBatchClassResult => ({
      studentSetId,
      studentSetName: studentSetId,
      sessionsImported: 1,
      toPlace: 0,
      teachersCreated: [],
      subjectsCreated: [],
      skipReasons: [],
      notPlaced: [],
      createdActivityIds: created,
      joinedActivityIds: joined,
    });
    await undoWordBatch(client as never, makeProject({ activities }), [
      result('a', ['new1'], ['shared']),
      result('b', [], ['gone-later']),
    ]);
    expect(calls).toEqual(['delete new1', 'detach a from shared']);
  });
});

describe('row corrections', () => {
  it.each([
    [null, 0, null],
    [2, 2, null],
    [3, 1, 2],
    [1, 3, 1],
  ])('editing %j, removing %j leaves %j', (editing, removed, expected) =>
    expect(editAfterRemoval(editing, removed)).toBe(expected),
  );

  it.each([
    ['0', 1],
    ['', 1],
    ['-2', 1],
    ['3', 3],
    ['2.7', 2],
  ])('duration %j is %j', (text, duration) => expect(durationOf(text)).toBe(duration));
});

describe('one file, one class', () => {
  const grid = { days: ['Lundi'], periods: [{ label: '8h-9h', is_break: false }] };
  const project = makeProject({ time_grid: grid });
  const parsed = (startMinutes: number, warnings: string[] = [], courses = 1) => ({
    className: null,
    level: null,
    establishment: null,
    sessions: Array.from({ length: courses }, () => ({
      day: 0,
      startMinutes,
      endMinutes: startMinutes + 60,
      subjectName: 'Maths',
      teacherName: 'M. Ba',
    })),
    warnings,
  });

  it.each([
    ['a class timetable', parsed(480), null],
    [
      'a teacher’s timetable',
      parsed(480, ['Emploi du temps d’enseignant'], 0),
      'Rien à importer dans « prof.pdf » : Emploi du temps d’enseignant',
    ],
    ['a scanned page', parsed(480, [], 0), 'Rien à importer dans « prof.pdf » : aucun cours reconnu.'],
    [
      'courses outside the grid',
      parsed(900),
      'Rien à importer dans « prof.pdf » : Cours "Maths" (Lundi 15:00-16:00) : aucune période de la grille horaire ne correspond à cet horaire.',
    ],
  ])('%s: %j', (_, timetable, reason) => {
    expect(nothingToImport(prepareSinglePreview(timetable, project, 'c'), 'prof.pdf')).toBe(reason);
  });

  it('counts the class’s existing courses by weekly session, as the import button counts rows', () => {
    const course = (blocks: number) =>
      ({ student_set_ids: ['c'], blocks: Array.from({ length: blocks }, () => ({})) }) as never;
    expect(existingCoursesOf(makeProject({ activities: [course(3), course(2), course(1)] }), 'c')).toBe(6);
  });
});
