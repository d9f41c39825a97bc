import { describe, expect, test } from 'vitest';

import type { Constraint, Vacation } from '../../lib/documentTypes';
import { course, generation, placed, rule, smallSchool } from '../testSchool';
import {
  busyTable,
  cellState,
  classExpansion,
  drawnSessions,
  unavailabilityTable,
  unplacedSessions,
} from './gridTables';

describe('class expansion', () => {
  test.each([
    { id: 'opt', classes: ['6a', '6b'] },
    { id: '6e', classes: ['6a', '6b'] },
    { id: '6a', classes: ['6a'] },
    { id: '6a-g1', classes: ['6a-g1'] },
    { id: 'ghost', classes: [] },
  ])('$id stands for $classes', ({ id, classes }) =>
    expect(classExpansion(smallSchool(), id)).toEqual(classes),
  );
});

describe('unavailability', () => {
  const reasonsOf = (
    constraints: Constraint[],
    kind: 'teacher' | 'class' | 'room',
    id: string,
    vacations: Vacation[] = [],
  ) => {
    const school = smallSchool({ constraints, vacations });
    if (vacations.length > 0)
      school.student_sets = school.student_sets.map((s) =>
        s.id === '6a' ? { ...s, vacation_id: 'matin' } : s,
      );
    return Object.fromEntries(unavailabilityTable(school, kind).get(id) ?? []);
  };

  test('the first reason found wins and the shift comes last', () => {
    const reasons = reasonsOf(
      [
        rule({ StudentSetNotAvailable: { student_set_id: '6a', slots: [{ day: 0, period: 3 }] } }),
        rule({ DayEndsAfterPeriod: { day: 0, last_period: 1 } }),
        rule({ AllClassesAvoidSlots: { slots: [{ day: 1, period: 0 }] } }),
      ],
      'class',
      '6a',
      [
        {
          id: 'matin',
          name: 'Matin',
          allowed_slots: [
            { day: 0, period: 0 },
            { day: 0, period: 1 },
            { day: 1, period: 0 },
            { day: 1, period: 1 },
          ],
        },
      ],
    );
    expect(reasons).toEqual({
      '0-3': 'Indisponible',
      '1-0': 'Créneau interdit aux classes',
      '1-3': 'Hors de la vacation « Matin »',
    });
  });

  test.each([
    {
      name: 'soft teacher unavailability',
      kind: 'teacher' as const,
      id: 'diallo',
      rule: rule({ TeacherNotAvailable: { teacher_id: 'diallo', slots: [{ day: 1, period: 1 }] } }, false),
      shaded: ['1-1'],
    },
    {
      name: 'soft class unavailability, through an option group',
      kind: 'class' as const,
      id: '6b',
      rule: rule(
        { StudentSetNotAvailable: { student_set_id: 'opt', slots: [{ day: 1, period: 1 }] } },
        false,
      ),
      shaded: ['1-1'],
    },
    {
      name: 'soft room unavailability',
      kind: 'room' as const,
      id: 'salle-1',
      rule: rule({ RoomNotAvailable: { room_id: 'salle-1', slots: [{ day: 0, period: 0 }] } }, false),
      shaded: ['0-0'],
    },
    {
      name: 'soft end of day',
      kind: 'teacher' as const,
      id: 'diallo',
      rule: rule({ DayEndsAfterPeriod: { day: 0, last_period: 0 } }, false),
      shaded: [],
    },
    {
      name: 'soft late start',
      kind: 'teacher' as const,
      id: 'diallo',
      rule: rule({ TeacherStartsAtPeriod: { teacher_id: 'diallo', period: 1 } }, false),
      shaded: [],
    },
    {
      name: 'soft slots all classes avoid',
      kind: 'class' as const,
      id: '6a',
      rule: rule({ AllClassesAvoidSlots: { slots: [{ day: 0, period: 0 }] } }, false),
      shaded: [],
    },
    {
      name: 'hard late start',
      kind: 'teacher' as const,
      id: 'diallo',
      rule: rule({ TeacherStartsAtPeriod: { teacher_id: 'diallo', period: 1 } }),
      shaded: ['0-0', '1-0'],
    },
    {
      name: 'end of day never shades a room',
      kind: 'room' as const,
      id: 'salle-1',
      rule: rule({ DayEndsAfterPeriod: { day: 0, last_period: 0 } }),
      shaded: [],
    },
    {
      name: 'end of day skips the break',
      kind: 'class' as const,
      id: '6b',
      rule: rule({ DayEndsAfterPeriod: { day: 0, last_period: 0 } }),
      shaded: ['0-1', '0-3'],
    },
    {
      name: 'a slot outside the grid',
      kind: 'teacher' as const,
      id: 'diallo',
      rule: rule({
        TeacherNotAvailable: {
          teacher_id: 'diallo',
          slots: [
            { day: 5, period: 0 },
            { day: 0, period: 9 },
          ],
        },
      }),
      shaded: [],
    },
  ])('$name', ({ kind, id, rule: constraint, shaded }) => {
    expect(Object.keys(reasonsOf([constraint], kind, id)).sort()).toEqual(shaded);
  });

  test('a shift without slots restricts nothing', () => {
    expect(reasonsOf([], 'class', '6a', [{ id: 'matin', name: 'Matin', allowed_slots: [] }])).toEqual({});
  });
});

describe('busy cells and the sessions drawn', () => {
  const school = smallSchool({
    activities: [
      course('maths-6a', {
        blocks: [
          { duration: 2, relation: 'Free', locked_slot: null },
          { duration: 1, relation: 'Free', locked_slot: null },
        ],
      }),
      course('fr-level', { subject_id: 'fr', teacher_ids: ['ndiaye'], student_set_ids: ['6e'] }),
      course('esp-opt', { subject_id: 'fr', teacher_ids: ['ndiaye'], student_set_ids: ['opt'] }),
      course('ar-opt', { subject_id: 'ghost', teacher_ids: ['diallo'], student_set_ids: ['opt'] }),
      course('gone-block', { student_set_ids: ['6b'], blocks: [] }),
    ],
    last_generation: generation([
      placed('maths-6a', 0, 0, 0, 'salle-1'),
      placed('fr-level', 0, 1, 0),
      placed('esp-opt', 0, 1, 3, 'salle-1'),
      placed('ar-opt', 0, 1, 3, 'salle-2'),
      placed('gone-block', 3, 0, 3),
      placed('deleted-course', 0, 0, 1),
    ]),
  });

  test("a level's course makes its classes busy but is not drawn on them", () => {
    const busy = busyTable(school, 'class');
    expect(cellState(busy, new Map(), '6b', '1-0')).toBe('busy');
    expect(
      drawnSessions(school, 'class', '6b').some((s) => s.type === 'single' && s.activity.id === 'fr-level'),
    ).toBe(false);
  });

  test('a session covers each period of its duration; a missing block counts one period', () => {
    const busy = busyTable(school, 'class');
    expect([...(busy.get('6a')?.keys() ?? [])].sort()).toEqual(['0-0', '0-1', '1-0', '1-3']);
    expect([...(busy.get('6b')?.keys() ?? [])].sort()).toEqual(['0-3', '1-0', '1-3']);
  });

  test('rooms are busy only from placements that name them', () => {
    const busy = busyTable(school, 'room');
    expect([...busy.keys()].sort()).toEqual(['salle-1', 'salle-2']);
    expect(busy.get('salle-1')?.get('1-3')).toEqual([
      { activityId: 'esp-opt', blockIndex: 0, subjectId: 'fr' },
    ]);
  });

  test('two sessions starting together make one shared cell as long as the longest', () => {
    const shared = drawnSessions(school, 'class', '6b').find((s) => s.type === 'shared');
    expect(shared).toMatchObject({ type: 'shared', day: 1, period: 3, duration: 1 });
    if (shared?.type !== 'shared') return;
    expect(shared.parts.map((part) => [part.subjectName, part.teacherNames, part.roomName])).toEqual([
      ['Français', 'Moussa Ndiaye', 'Salle 1'],
      ['?', 'Awa Diallo', 'Salle 2'],
    ]);
  });

  test('unplaced sessions list every block no placement holds, of courses given to the entity itself', () => {
    const partly = {
      ...school,
      last_generation: {
        ...school.last_generation!,
        placements: school.last_generation!.placements.slice(1),
      },
    };
    expect(
      unplacedSessions(partly, 'class', '6a').map((s) => [s.activity.id, s.blockIndex, s.duration]),
    ).toEqual([
      ['maths-6a', 0, 2],
      ['maths-6a', 1, 1],
    ]);
    expect(
      unplacedSessions({ ...school, last_generation: null }, 'teacher', 'ndiaye').map((s) => s.activity.id),
    ).toEqual(['fr-level', 'esp-opt']);
  });
});
