// @vitest-environment node
import { describe, expect, test } from 'vitest';

import { listedRecords, recordAggregates, type ViewKey } from '../pageViews';
import { course, generation, placed, smallSchool } from '../testSchool';
import { levelSchools } from '../../documents/testing/levelSchools';
import { levelCells } from '../../documents/timetable/levelCells';
import { overviewPages } from './overviewPages';
import { detailTable, summaryTable } from './statisticsTables';

const twoHours = [{ duration: 2, relation: 'Free' as const, locked_slot: null }];
const school = smallSchool({
  activities: [
    course('maths', { blocks: twoHours }),
    course('maths-6b', { student_set_ids: ['6b'] }),
    course('fr', { subject_id: 'fr', teacher_ids: ['ndiaye'], student_set_ids: ['6a', '6b'] }),
    course('etude', { subject_id: 'gone', teacher_ids: [], student_set_ids: ['6b'] }),
  ],
  last_generation: generation([
    placed('maths', 0, 0, 0, 'salle-1'),
    placed('maths-6b', 0, 1, 0, 'salle-1'),
    placed('fr', 0, 1, 3, 'salle-2'),
    placed('etude', 0, 0, 3),
    placed('deleted', 0, 1, 1),
  ]),
});

function tables(view: ViewKey, project = school) {
  const records = listedRecords(project, view);
  const aggregates = recordAggregates(project, view, records);
  const totals =
    view === 'teacher' || view === 'room'
      ? aggregates
      : recordAggregates(project, 'class', listedRecords(project, 'class'));
  return {
    summary: summaryTable(project, view, records, aggregates),
    detail: detailTable(project, view, totals),
  };
}

describe('summary', () => {
  test('teachers: hours against official hours', () => {
    expect(tables('teacher').summary.rows).toEqual([
      { name: 'Awa Diallo', hours: '3h', official: '18h', gap: '-15h', rate: '17%', days: 2, subjects: 1 },
      { name: 'Moussa Ndiaye', hours: '1h', official: '—', gap: '—', rate: '—', days: 1, subjects: 1 },
    ]);
    const over = { ...school, teachers: school.teachers.map((t) => ({ ...t, official_hours: 2 })) };
    expect(tables('teacher', over).summary.rows[0]).toMatchObject({ gap: '+1h', rate: '150%' });
    const zero = { ...school, teachers: school.teachers.map((t) => ({ ...t, official_hours: 0 })) };
    expect(tables('teacher', zero).summary.rows[0]).toMatchObject({ official: '0h', gap: '+3h', rate: '—' });
  });

  test('rooms: occupation over the teaching slots of the week', () => {
    // Two days of three teaching periods: 6 slots.
    expect(tables('room').summary.rows).toEqual([
      { name: 'Salle 1', hours: '3h', rate: '50%' },
      { name: 'Salle 2', hours: '1h', rate: '17%' },
    ]);
    const tenHours = smallSchool({
      time_grid: {
        days: ['L', 'M', 'Me', 'J', 'V'],
        periods: Array.from({ length: 7 }, (_, k) => ({ label: `P${k}`, is_break: k === 3 })),
      },
      activities: [course('long', { blocks: Array.from({ length: 5 }, () => twoHours[0]) })],
      last_generation: generation(
        Array.from({ length: 5 }, (_, day) => placed('long', day, day, 0, 'salle-1')),
      ),
    });
    expect(tables('room', tenHours).summary.rows[0]).toEqual({ name: 'Salle 1', hours: '10h', rate: '33%' });
    expect(tables('room', { ...tenHours, time_grid: { days: [], periods: [] } }).summary.rows[0].rate).toBe(
      '0%',
    );
  });

  test('a level counts a course shared by two of its classes twice', () => {
    expect(tables('level').summary.rows).toEqual([{ name: '6E', hours: '6h', days: 2, subjects: 3 }]);
    expect(tables('level').summary.columns[0].label).toBe('Niveau');
  });
});

describe('detail', () => {
  test('teachers: one row per teacher, class and subject, sorted by name', () => {
    expect(tables('teacher').detail.rows).toEqual([
      {
        teacher: 'Awa Diallo',
        set: '6A',
        subject: 'Mathématiques',
        hours: '2h',
        total: '3h',
        official: '18h',
        rate: '17%',
      },
      {
        teacher: 'Awa Diallo',
        set: '6B',
        subject: 'Mathématiques',
        hours: '1h',
        total: '3h',
        official: '18h',
        rate: '17%',
      },
      {
        teacher: 'Moussa Ndiaye',
        set: '6A',
        subject: 'Français',
        hours: '1h',
        total: '1h',
        official: '—',
        rate: '—',
      },
      {
        teacher: 'Moussa Ndiaye',
        set: '6B',
        subject: 'Français',
        hours: '1h',
        total: '1h',
        official: '—',
        rate: '—',
      },
    ]);
  });

  test('classes: a course without teacher reads "—", a missing subject "?"', () => {
    expect(tables('class').detail.rows).toEqual([
      { set: '6A', teacher: 'Moussa Ndiaye', subject: 'Français', hours: '1h', total: '3h' },
      { set: '6A', teacher: 'Awa Diallo', subject: 'Mathématiques', hours: '2h', total: '3h' },
      { set: '6B', teacher: '—', subject: '?', hours: '1h', total: '3h' },
      { set: '6B', teacher: 'Moussa Ndiaye', subject: 'Français', hours: '1h', total: '3h' },
      { set: '6B', teacher: 'Awa Diallo', subject: 'Mathématiques', hours: '1h', total: '3h' },
    ]);
  });

  test('rooms: only placed in a room, with joined names', () => {
    expect(
      tables('room').detail.rows.map((row) => [row.room, row.classes, row.teachers, row.hours, row.total]),
    ).toEqual([
      ['Salle 1', '6A', 'Awa Diallo', '2h', '3h'],
      ['Salle 1', '6B', 'Awa Diallo', '1h', '3h'],
      ['Salle 2', '6A, 6B', 'Moussa Ndiaye', '1h', '1h'],
    ]);
  });

  test('empty without a generated timetable', () => {
    const fresh = { ...school, last_generation: null };
    expect(tables('teacher', fresh).detail.rows).toEqual([]);
    expect(tables('teacher', fresh).summary.rows[0]).toMatchObject({ hours: '0h', days: 0 });
  });
});

describe('overview pages', () => {
  test('a teacher teaching two courses at one start gets one cell with both', () => {
    const clash = {
      ...school,
      last_generation: generation([placed('maths', 0, 0, 0), placed('maths-6b', 0, 0, 0)]),
    };
    const [page] = overviewPages(clash, 'teacher', [{ id: 'diallo', label: 'Awa Diallo' }]);
    expect(page.cells).toHaveLength(1);
    expect(page.cells[0].title).toBe('6A (Mathématiques) · 6B (Mathématiques)');
    expect(page.header.title).toBe('Emploi du temps — Awa Diallo');
  });

  test('a level shows every course of each class in its column, its teachers named', () => {
    const [page, ...more] = overviewPages(school, 'level', [{ id: '6e', label: '6E' }]);
    expect(more).toEqual([]);
    expect(page.levelClasses).toEqual(['6A', '6B']);
    expect(page.header.title).toBe('Emploi du temps — 6E');
    // The course both classes share is in each class's column, not one cell naming the first.
    const shared = page.cells.filter((cell) => cell.day === 1 && cell.period === 3);
    expect(shared.map((cell) => [cell.className, cell.title])).toEqual([
      ['6A', 'Français'],
      ['6B', 'Français'],
    ]);
    expect(page.cells).toEqual(levelCells(school, '6e'));
  });

  test.each(levelSchools)(
    'a level too wide for a page is cut by classes, each course on one page: $name',
    (level) => {
      const pages = overviewPages(level.project, 'level', [{ id: level.levelId, label: 'Quatrième' }]);
      const drawn = pages.flatMap((page) => page.cells);
      expect(drawn).toHaveLength(level.sessions);
      for (const page of pages) {
        expect(page.cells.every((cell) => page.levelClasses?.includes(cell.className ?? ''))).toBe(true);
        if (pages.length > 1)
          expect(page.header.title).toBe(`Emploi du temps — Quatrième — ${page.levelClasses?.join(', ')}`);
      }
      expect(pages.flatMap((page) => page.levelClasses)).toEqual(
        level.project.student_sets.filter((set) => set.level === 'Class').map((set) => set.name),
      );
    },
  );

  test('no cells without a generated timetable', () => {
    const pages = overviewPages(
      { ...school, last_generation: null },
      'class',
      listedRecords(school, 'class'),
    );
    expect(pages.every((page) => page.cells.length === 0)).toBe(true);
  });
});
