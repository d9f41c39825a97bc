import { describe, expect, test } from 'vitest';

import type { Activity, Teacher } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { lookupsOf } from '../shared/lookups';
import { classNames, exchangeBlocker, exchangePartners, placedSessions } from './teacherExchange';

const course = (id: string, subject: string, durations: number[], sets: string[] = []): Activity => ({
  id,
  subject_id: subject,
  teacher_ids: [],
  student_set_ids: sets,
  room_id: null,
  preferred_room_ids: [],
  blocks: durations.map((duration) => ({ duration, relation: 'Free', locked_slot: null })),
  option_group_id: null,
});
const teacher = (id: string, subjects: string[]): Teacher => ({
  id,
  name: id,
  short_name: id,
  subject_ids: subjects,
  matricule: null,
  official_hours: null,
  assigned_class_ids: [],
});

describe('the teacher exchange', () => {
  test('offers the other teachers of the subject only', () => {
    const teachers = [teacher('diop', ['maths']), teacher('fall', ['maths', 'pc']), teacher('sow', ['pc'])];
    expect(exchangePartners(teachers, course('a', 'maths', [2]), 'diop').map((t) => t.id)).toEqual(['fall']);
    expect(exchangePartners(teachers, course('a', 'svt', [2]), 'diop')).toEqual([]);
  });

  test.each([
    ['same subject, same hours in other blocks', course('b', 'maths', [1, 1, 2]), null],
    ['another subject', course('b', 'pc', [2, 2]), 'Discipline différente'],
    ['another subject and other hours', course('b', 'pc', [1]), 'Discipline différente'],
    ['fewer hours', course('b', 'maths', [2, 1]), 'Volume horaire différent'],
  ])('%s', (_, offered, blocker) => {
    expect(exchangeBlocker(course('a', 'maths', [2, 2]), offered)).toBe(blocker);
  });

  test("lists the course's placed sessions in the week's order, naming days and periods outside the grid plainly", () => {
    const project = makeProject({
      time_grid: { days: ['Lundi', 'Mardi'], periods: [{ label: '8h-9h', is_break: false }] },
      last_generation: {
        placements: [
          { activity_id: 'a', block_index: 7, start: { day: 4, period: 3 }, room_id: null },
          { activity_id: 'b', block_index: 0, start: { day: 0, period: 0 }, room_id: null },
          { activity_id: 'a', block_index: 1, start: { day: 1, period: 0 }, room_id: null },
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
    expect(placedSessions(project, course('a', 'maths', [1, 2]))).toEqual([
      { slot: 'Mardi · 8h-9h', length: '2h' },
      { slot: 'Jour 5 · ?', length: '1h' },
    ]);
    expect(placedSessions(makeProject(), course('a', 'maths', [1]))).toEqual([]);
  });

  test('names the classes of a course, or says it has none', () => {
    const lookups = lookupsOf(
      makeProject({
        student_sets: [
          {
            id: '6a',
            name: '6ème A',
            parent_id: null,
            level: 'Class',
            student_count: 0,
            member_class_ids: [],
            vacation_id: null,
          },
        ],
      }),
    );
    expect(classNames(course('a', 'maths', [1], ['6a', 'gone']), lookups)).toBe('6ème A, ?');
    expect(classNames(course('a', 'maths', [1]), lookups)).toBe('Aucune classe');
  });
});
