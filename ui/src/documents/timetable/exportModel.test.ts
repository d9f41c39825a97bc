import { describe, expect, test } from 'vitest';

import type {
  Activity,
  Institution,
  InstitutionInfo,
  PlacedActivity,
  StudentSet,
} from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { headerSubtitle } from './headerSubtitle';
import { levelCells } from './levelCells';
import { darkPaletteColor, paletteColor } from './palette';
import { timetableCells } from './timetableCells';
import { timetableHeader } from './timetableHeader';

function studentSet(id: string, level: StudentSet['level'], extra: Partial<StudentSet> = {}): StudentSet {
  return {
    id,
    name: id.toUpperCase(),
    parent_id: null,
    level,
    student_count: 30,
    member_class_ids: [],
    vacation_id: null,
    ...extra,
  };
}

function activity(
  id: string,
  subject: string,
  teachers: string[],
  sets: string[],
  durations = [1],
): Activity {
  return {
    id,
    subject_id: subject,
    teacher_ids: teachers,
    student_set_ids: sets,
    room_id: null,
    preferred_room_ids: [],
    blocks: durations.map((duration) => ({ duration, relation: 'Free', locked_slot: null })),
    option_group_id: null,
  };
}

function placed(
  activityId: string,
  day: number,
  period: number,
  room: string | null = null,
  block = 0,
): PlacedActivity {
  return { activity_id: activityId, block_index: block, start: { day, period }, room_id: room };
}

/** A level of two classes, an option group shared by both, and a week of placements. */
function school(placements: PlacedActivity[], activities: Activity[]): Institution {
  return makeProject({
    teachers: [
      {
        id: 'diallo',
        name: 'Awa Diallo',
        short_name: 'AD',
        subject_ids: [],
        matricule: '123456/A',
        official_hours: 18,
        assigned_class_ids: [],
      },
      {
        id: 'sow',
        name: 'Moussa Sow',
        short_name: 'MS',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
    ],
    subjects: [
      { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
      { id: 'svt', name: 'SVT', short_name: 'SVT', color: '', hours_by_level: {} },
      { id: 'esp', name: 'Espagnol', short_name: 'ESP', color: '#eda100', hours_by_level: {} },
    ],
    rooms: [
      { id: 'r1', name: 'Salle 1', capacity: 40, is_shared: false, room_type: null, main_class_id: null },
    ],
    student_sets: [
      studentSet('6e', 'Year'),
      studentSet('6a', 'Class', { parent_id: '6e' }),
      studentSet('6b', 'Class', { parent_id: '6e' }),
      studentSet('esp6', 'Group', { name: 'Espagnol 6e', member_class_ids: ['6a', '6b'] }),
      studentSet('5a', 'Class', { parent_id: 'other' }),
    ],
    activities,
    last_generation: {
      placements,
      unplaced_activity_ids: [],
      soft_violations: 0,
      score: 100,
      diagnostics: [],
      unplaced_explanations: [],
      cancelled: false,
      quality_breakdown: null,
    },
  });
}

test.each([
  {
    name: 'every part',
    info: { region: 'Dakar', academie: 'Pikine', ief: 'Keur Massar', school_year: '2026-2027' },
    line: 'Dakar — IA : Pikine — IEF : Keur Massar — Année scolaire : 2026-2027',
  },
  {
    name: 'only the school year',
    info: { region: '', academie: '', ief: '', school_year: '2026-2027' },
    line: 'Année scolaire : 2026-2027',
  },
  {
    name: 'no region',
    info: { region: '', academie: 'Thiès', ief: '', school_year: '' },
    line: 'IA : Thiès',
  },
  { name: 'nothing', info: { region: '', academie: '', ief: '', school_year: '' }, line: '' },
])('identity line: $name', ({ info, line }) => {
  expect(headerSubtitle({ ...makeProject().info, ...info } as InstitutionInfo)).toBe(line);
});

test('palette colours go by position, wrap after 16 (8 for the dark ones), and start over for unknown ids', () => {
  const ids = Array.from({ length: 20 }, (_, index) => `id${index}`);
  expect(paletteColor('nobody', ids)).toBe('#2a78d6');
  expect(paletteColor('id16', ids)).toBe('#2a78d6');
  expect(paletteColor('id2', ids)).toBe('#eda100');
  expect(darkPaletteColor('id8', ids)).toBe('#184f95');
  expect(darkPaletteColor('id1', ids)).toBe('#127a53');
});

describe('timetableCells', () => {
  test('no generation gives no cells', () => {
    expect(timetableCells({ ...school([], []), last_generation: null }, '6a', 'class')).toEqual([]);
  });

  test('a class: its courses with teachers and rooms, then its option courses in grey', () => {
    const project = school(
      [placed('m', 0, 0, 'r1'), placed('m', 1, 2, 'gone', 1), placed('esp', 2, 0), placed('ghost', 3, 0)],
      [
        activity('m', 'maths', ['diallo', 'nobody'], ['6a'], [2, 1]),
        activity('esp', 'esp', ['sow'], ['esp6']),
      ],
    );
    expect(timetableCells(project, '6a', 'class')).toEqual([
      {
        day: 0,
        period: 0,
        duration: 2,
        title: 'Mathématiques',
        subtitle: 'Awa Diallo',
        room: 'Salle 1',
        color: '#2a78d6',
      },
      {
        day: 1,
        period: 2,
        duration: 1,
        title: 'Mathématiques',
        subtitle: 'Awa Diallo',
        room: null,
        color: '#2a78d6',
      },
      {
        day: 2,
        period: 0,
        duration: 1,
        title: 'Espagnol 6e',
        subtitle: 'Cours à option',
        room: null,
        color: '#6b7280',
      },
    ]);
    expect(timetableCells(project, 'r1', 'room').map((cell) => cell.title)).toEqual(['Mathématiques']);
  });

  test('a teacher teaching two classes at once: one cell naming both, coloured by the first class', () => {
    const project = school([placed('joint', 0, 1)], [activity('joint', 'maths', ['diallo'], ['6b', '6a'])]);
    expect(timetableCells(project, 'diallo', 'teacher')).toEqual([
      {
        day: 0,
        period: 1,
        duration: 1,
        title: '6B, 6A',
        subtitle: 'Mathématiques',
        room: null,
        color: paletteColor('6b', ['6e', '6a', '6b', 'esp6', '5a']),
      },
    ]);
  });

  test('two courses of a class in one slot: one cell listing both, in the first one’s colour', () => {
    const project = school(
      [placed('m', 0, 0), placed('s', 0, 0, 'r1'), placed('s2', 0, 0)],
      [
        activity('m', 'maths', ['diallo'], ['6a']),
        activity('s', 'svt', [], ['6a'], [3]),
        activity('s2', 'missing', ['sow'], ['6a']),
      ],
    );
    expect(timetableCells(project, '6a', 'class')).toEqual([
      {
        day: 0,
        period: 0,
        duration: 3,
        title: 'Mathématiques (Awa Diallo) · SVT · ? (Moussa Sow)',
        subtitle: '',
        room: 'Salle 1',
        color: '#2a78d6',
      },
    ]);
  });

  test('a subject without a colour is grey; an option group without a name shows its subject', () => {
    const project = school(
      [placed('s', 0, 0), placed('opt', 1, 0)],
      [activity('s', 'svt', [], ['6a']), activity('opt', 'esp', [], ['esp6'])],
    );
    project.student_sets[3].name = '';
    const cells = timetableCells(project, '6b', 'class');
    expect(cells).toEqual([
      {
        day: 1,
        period: 0,
        duration: 1,
        title: 'Espagnol',
        subtitle: 'Cours à option',
        room: null,
        color: '#6b7280',
      },
    ]);
    expect(timetableCells(project, '6a', 'class')[0].color).toBe('#999');
  });
});

test('levelCells: each class of the level, same-slot cells merged, each with its class name', () => {
  const project = school(
    [placed('m', 0, 0), placed('esp', 0, 0), placed('s', 1, 0), placed('other', 2, 0)],
    [
      activity('m', 'maths', ['diallo'], ['6a']),
      activity('esp', 'esp', ['sow'], ['esp6']),
      activity('s', 'svt', ['sow'], ['6b']),
      activity('other', 'maths', [], ['5a']),
    ],
  );
  expect(
    levelCells(project, '6e').map(({ className, day, title, subtitle }) => [className, day, title, subtitle]),
  ).toEqual([
    ['6A', 0, 'Mathématiques', 'Awa Diallo, Cours à option'],
    ['6B', 1, 'SVT', 'Moussa Sow'],
    ['6B', 0, 'Espagnol 6e', 'Cours à option'],
  ]);
  expect(levelCells(project, 'no-level')).toEqual([]);
});

describe('timetableHeader', () => {
  const project = school(
    Array.from({ length: 10 }, (_, day) => placed('m', day % 6, Math.floor(day / 6) * 2)),
    [activity('m', 'maths', ['diallo', 'sow'], ['6a'], [2])],
  );

  test.each([
    {
      name: 'a teacher with hours due and a matricule',
      id: 'diallo',
      line: 'Enseignant : Awa Diallo — Matricule : 123456/A — Heures à faire : 18 h — Heures programmées : 20 h (111 %)',
    },
    {
      name: 'a teacher without hours due nor matricule',
      id: 'sow',
      line: 'Enseignant : Moussa Sow — Heures à faire : — — Heures programmées : 20 h',
    },
  ])('$name', ({ id, line }) => {
    const cells = timetableCells(project, id, 'teacher');
    expect(timetableHeader(project, id, 'teacher', 'X', cells)).toEqual({
      schoolName: 'CEM de Thiès',
      subtitle: 'Année scolaire : 2026-2027',
      title: 'Emploi du temps — X',
      personLine: line,
    });
  });

  test('classes, unknown teachers and an unnamed school have no person line', () => {
    const unnamed = { ...project, name: '' };
    expect(timetableHeader(unnamed, '6a', 'class', '6e A', []).personLine).toBeNull();
    expect(timetableHeader(unnamed, 'ghost', 'teacher', 'Inconnu', []).personLine).toBeNull();
    expect(timetableHeader(unnamed, '6a', 'class', '6e A', []).schoolName).toBe('Établissement');
  });
});
