import { expect, test } from 'vitest';

import { projectIndex } from '../grid/projectIndex';
import { course, generation, placed, rule, smallSchool } from '../testSchool';
import { rowSquares } from './finderSquares';
import { finderColumns } from './finderTables';

const school = smallSchool({
  activities: [course('maths', { blocks: [{ duration: 2, relation: 'Free', locked_slot: null }] })],
  constraints: [rule({ TeacherNotAvailable: { teacher_id: 'diallo', slots: [{ day: 1, period: 3 }] } })],
  last_generation: generation([placed('maths', 0, 0, 0)]),
});

const sourcesOf = (project: typeof school, kind: 'teacher' | 'class' | 'room') => {
  const index = projectIndex(project);
  return {
    project,
    lookups: index.lookups,
    activities: index.activities,
    kind,
    tables: index.tables(kind),
    columns: finderColumns(project),
  };
};

test('a row has a square per teaching period: busy in its subject colour, hatched, or free', () => {
  const squares = rowSquares(sourcesOf(school, 'teacher'), 'diallo');
  expect(
    squares.map(({ day, period, state, colour, title }) => ({ day, period, state, colour, title })),
  ).toEqual([
    { day: 0, period: 0, state: 'busy', colour: '#2a78d6', title: 'Lundi 8h-9h : Mathématiques — 6A' },
    { day: 0, period: 1, state: 'busy', colour: '#2a78d6', title: 'Lundi 9h-10h : Mathématiques — 6A' },
    { day: 0, period: 3, state: 'free', colour: undefined, title: 'Lundi 10h30-11h30 : libre' },
    { day: 1, period: 0, state: 'free', colour: undefined, title: 'Mardi 8h-9h : libre' },
    { day: 1, period: 1, state: 'free', colour: undefined, title: 'Mardi 9h-10h : libre' },
    {
      day: 1,
      period: 3,
      state: 'unavailable',
      colour: undefined,
      title: 'Mardi 10h30-11h30 : indisponible (Indisponible)',
    },
  ]);
  // A class's square names the teachers rather than the classes.
  expect(rowSquares(sourcesOf(school, 'class'), '6a')[0].title).toBe(
    'Lundi 8h-9h : Mathématiques — Awa Diallo',
  );
});

test('a row is worked out once per version of the project', () => {
  const first = rowSquares(sourcesOf(school, 'teacher'), 'diallo');
  expect(rowSquares(sourcesOf(school, 'teacher'), 'diallo')).toBe(first);
  // The store replaces the project on every change: the next version has its own squares.
  const moved = { ...school, last_generation: generation([placed('maths', 0, 1, 0)]) };
  const next = rowSquares(sourcesOf(moved, 'teacher'), 'diallo');
  expect(next).not.toBe(first);
  expect(next.map((square) => square.state)).toEqual(['free', 'free', 'free', 'busy', 'busy', 'unavailable']);
});
