import { describe, expect, test, vi } from 'vitest';

import { confirmBox } from '../../lib/confirmBox';
import type { Activity, StudentSet } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { confirmDelete } from '../shared/actions';
import { lookupsOf } from '../shared/lookups';
import { teacherDeletionConsequence } from './teacherDeletion';

// The question's text is what is tested here, whichever box shows it.
vi.mock('../../lib/confirmBox', () => ({ confirmBox: vi.fn() }));

const set = (id: string, name: string): StudentSet => ({
  id,
  name,
  parent_id: null,
  level: 'Class',
  student_count: 40,
  member_class_ids: [],
  vacation_id: null,
});
const course = (id: string, teachers: string[], sets: string[]): Activity => ({
  id,
  subject_id: 'maths',
  teacher_ids: teachers,
  student_set_ids: sets,
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
  option_group_id: null,
});

describe('the question before deleting a teacher', () => {
  const project = makeProject({
    student_sets: [set('6a', '6e A'), set('6b', '6e B'), set('5a', '5e A')],
    activities: [
      course('c1', ['diop'], ['6a']),
      course('c2', ['diop'], ['6b', '6a']),
      course('c3', ['diop', 'sow'], ['5a']),
      course('c4', ['sow'], ['5a']),
    ],
  });
  const lookups = lookupsOf(project);

  test.each([
    [
      'two courses alone and one shared',
      'diop',
      project,
      'Ses 2 cours (6e A, 6e B) resteront sans enseignant : ils seront signalés dans le Centre des problèmes. ' +
        'Son cours partagé (5e A) garde ses autres enseignants.',
    ],
    [
      'one course alone',
      'sow',
      { ...project, activities: [course('c4', ['sow'], ['5a'])] },
      'Son cours (5e A) restera sans enseignant : il sera signalé dans le Centre des problèmes.',
    ],
    ['no course', 'fall', project, undefined],
  ])('%s', (_name, teacher, school, said) => {
    expect(teacherDeletionConsequence(teacher, school, lookupsOf(school))).toBe(said);
  });

  test('says what happens to the courses, never « irréversible »', async () => {
    const asked = vi.mocked(confirmBox).mockResolvedValue(true);
    const consequence = teacherDeletionConsequence('diop', project, lookups);
    expect(await confirmDelete('Supprimer l\'enseignant "Awa Diop"', consequence)).toBe(true);
    const question = String(asked.mock.calls[0][0]);
    expect(question).toBe(
      'Supprimer l\'enseignant "Awa Diop" ? Ses 2 cours (6e A, 6e B) resteront sans enseignant : ils seront ' +
        'signalés dans le Centre des problèmes. Son cours partagé (5e A) garde ses autres enseignants.',
    );
    expect(question).not.toContain('irréversible');
    asked.mockResolvedValue(false);
    expect(await confirmDelete('Supprimer la salle "Labo"')).toBe(false);
    expect(asked.mock.calls[1][0]).toBe('Supprimer la salle "Labo" ?');
    expect(asked.mock.calls[1][1]).toEqual({ confirmLabel: 'Supprimer', danger: true });
  });
});
