import { describe, expect, test } from 'vitest';

import type { AttendanceException } from '../../lib/documentTypes';
import { followUpSchool } from '../../lib/followUp/followUpFixture';
import { collectiveEventTargets, collectiveGroups, groupNote, prolongedAbsenceTargets } from './bulkTargets';

const school = followUpSchool();
const listed = (targets: { activityId: string; blockIndex: number; date: string }[]) =>
  targets.map((target) => `${target.date} ${target.activityId}/${target.blockIndex}`);

describe('a prolonged absence', () => {
  test('takes every undeclared session of the teacher, outside the vacation, by day', () => {
    const { targets, lastDay } = prolongedAbsenceTargets(school, 't-diallo', '2024-09-09', '2024-09-30');
    expect(listed(targets)).toEqual([
      '2024-09-11 a-maths/1',
      '2024-09-16 a-sciences/0',
      '2024-09-18 a-maths/1',
      '2024-09-30 a-maths/0',
      '2024-09-30 a-sciences/0',
    ]);
    expect(lastDay).toBe('2024-09-30');
  });

  test('covers 90 days at most, and names the last one covered', () => {
    const { targets, lastDay } = prolongedAbsenceTargets(school, 't-diallo', '2024-10-01', '2024-12-31');
    expect(lastDay).toBe('2024-12-29');
    expect(targets.at(-1)?.date).toBe('2024-12-25');
    expect(targets.some((target) => target.date === '2024-12-30')).toBe(false);
  });

  test.each([
    ['an end before the start', '2024-09-10', '2024-09-09'],
    ['no start', '', '2024-09-09'],
  ])('has no target with %s', (_name, start, end) => {
    expect(prolongedAbsenceTargets(school, 't-diallo', start, end)).toEqual({ targets: [], lastDay: null });
  });
});

describe('a collective event', () => {
  test.each([
    {
      name: 'the whole school',
      scope: 'school',
      id: null,
      courses: ['a-maths', 'a-francais', 'a-sciences', 'a-eps'],
    },
    { name: 'one class', scope: 'class', id: 'c-6a', courses: ['a-maths', 'a-sciences', 'a-eps'] },
    { name: 'one teacher', scope: 'teacher', id: 't-ndiaye', courses: ['a-francais', 'a-sciences'] },
    { name: 'a class scope without a class', scope: 'class', id: null, courses: [] },
  ] as const)('for $name cancels its undeclared sessions of the day', ({ scope, id, courses }) => {
    const targets = collectiveEventTargets(school, '2024-09-02', scope, id);
    expect(targets.map((target) => target.activityId)).toEqual(courses);
  });

  test('touches nothing already declared, nor a day of a non-teaching period', () => {
    expect(collectiveEventTargets(school, '2024-09-09', 'school', null)).toEqual([]);
    expect(collectiveEventTargets(school, '2024-09-23', 'school', null)).toEqual([]);
  });
});

describe('the collective events declared', () => {
  const cancelled = (
    id: string,
    date: string,
    note: string | null,
    reason: 'Strike' | 'Council' = 'Council',
  ) =>
    ({
      id,
      activity_id: 'a-maths',
      block_index: 0,
      date,
      status: 'Cancelled',
      makeup_date: null,
      note,
      reason,
      validated: true,
    }) satisfies AttendanceException;

  test('are cancellations of one date and reason, two or more, latest first', () => {
    const project = followUpSchool({
      attendance_exceptions: [
        cancelled('a', '2024-09-02', 'grève', 'Strike'),
        cancelled('b', '2024-09-30', 'conseil'),
        cancelled('c', '2024-09-02', 'grève', 'Strike'),
        cancelled('d', '2024-09-30', 'conseil'),
        cancelled('e', '2024-09-30', null, 'Strike'),
        { ...cancelled('f', '2024-09-30', null, 'Strike'), status: 'Absent' },
      ],
    });
    const groups = collectiveGroups(project);
    expect(groups.map((group) => [group.date, group.reason, group.exceptions.map((e) => e.id)])).toEqual([
      ['2024-09-30', 'Council', ['b', 'd']],
      ['2024-09-02', 'Strike', ['a', 'c']],
    ]);
    expect(groupNote(groups[0])).toEqual({ note: 'conseil', mixed: false });
  });

  test('tell a shared note from notes that differ', () => {
    const project = followUpSchool({
      attendance_exceptions: [cancelled('a', '2024-09-02', 'matin'), cancelled('b', '2024-09-02', null)],
    });
    expect(groupNote(collectiveGroups(project)[0])).toEqual({ note: '', mixed: true });
  });
});
