import { describe, expect, test } from 'vitest';

import type { StudentSet, StudentSetLevel } from '../../lib/documentTypes';
import { standardLevelOf } from '../../lib/classNames';
import {
  deletionOrder,
  levelOfStandard,
  searchedGroups,
  searchedIds,
  standardLevels,
  treeRows,
} from './classTree';

const set = (
  id: string,
  level: StudentSetLevel,
  parent: string | null = null,
  members: string[] = [],
): StudentSet => ({
  id,
  name: id,
  parent_id: parent,
  level,
  student_count: 0,
  member_class_ids: members,
  vacation_id: null,
});

const sets = [
  set('Sixième', 'Year'),
  set('6ème A', 'Class', 'Sixième'),
  set('6ème B', 'Class', 'Sixième'),
  set('Seconde', 'Year'),
  set('2nde S', 'Class', 'Seconde'),
  set('2nde S g1', 'Subgroup', '2nde S'),
  set('LV2 Espagnol', 'Group', null, ['6ème A', '2nde S']),
];

const layout = (rows: ReturnType<typeof treeRows>) =>
  rows.map((row) => `${'·'.repeat(row.depth)}${row.set.id}`);

describe('the classes tree', () => {
  test('roots in project order, children indented, groups kept out; a folded level hides its classes', () => {
    expect(layout(treeRows(sets, null, new Set()))).toEqual([
      'Sixième',
      '·6ème A',
      '·6ème B',
      'Seconde',
      '·2nde S',
      '··2nde S g1',
    ]);
    const folded = treeRows(sets, null, new Set(['Sixième']));
    expect(layout(folded)).toEqual(['Sixième', 'Seconde', '·2nde S', '··2nde S g1']);
    expect(folded[0].classCount).toBe(2);
  });

  test.each([
    { query: 'sixième', expected: ['Sixième', '·6ème A', '·6ème B'] },
    { query: '6ème b', expected: ['Sixième', '·6ème B'] },
    { query: '2nde', expected: ['Seconde', '·2nde S', '··2nde S g1'] },
    { query: 'terminale', expected: [] },
  ])('a search for "$query" shows its levels and classes, nothing folded', ({ query, expected }) => {
    expect(layout(treeRows(sets, searchedIds(sets, query), new Set(['Sixième', 'Seconde'])))).toEqual(
      expected,
    );
  });

  test('groups are found by their own name or one of their classes', () => {
    expect(searchedGroups(sets, 'espagnol').map((g) => g.id)).toEqual(['LV2 Espagnol']);
    expect(searchedGroups(sets, '2nde s').map((g) => g.id)).toEqual(['LV2 Espagnol']);
    expect(searchedGroups(sets, '6ème b')).toEqual([]);
  });

  test('a level is deleted after everything below it, deepest first', () => {
    expect(deletionOrder(sets, sets[3])).toEqual(['2nde S g1', '2nde S', 'Seconde']);
  });

  test('a loop of parents is walked once', () => {
    const loop = [set('a', 'Year'), set('b', 'Class', 'c'), set('c', 'Class', 'b')];
    expect(layout(treeRows(loop, null, new Set()))).toEqual(['a']);
    expect(deletionOrder(loop, loop[1])).toEqual(['c', 'b']);
  });
});

describe('standard levels', () => {
  test.each([
    ['Sixième', 'Sixième'],
    ['6ème', 'Sixième'],
    ['6e', 'Sixième'],
    ['6EME', 'Sixième'],
    ['sixieme', 'Sixième'],
    ['5ème', 'Cinquième'],
    ['4e', 'Quatrième'],
    ['3EME', 'Troisième'],
    ['2nde', 'Seconde'],
    ['1ère', 'Première'],
    ['Tle', 'Terminale'],
    ['6ème A', null],
    ['Première S', null],
    ['CM2', null],
  ])('%j is the standard level %j', (name, standard) => expect(standardLevelOf(name)).toBe(standard));

  test('a toggle finds the level however it is spelt, its own spelling first', () => {
    const levels = [
      { id: 'a', name: '6ème' },
      { id: 'b', name: '5e' },
      { id: 'c', name: 'Cinquième' },
    ];
    expect(standardLevels.map((name) => levelOfStandard(levels, name)?.id ?? null)).toEqual([
      'a',
      'c',
      null,
      null,
      null,
      null,
      null,
    ]);
  });
});
