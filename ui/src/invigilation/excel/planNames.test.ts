import { describe, expect, it } from 'vitest';

import type { Activity } from '../../lib/documentTypes';
import { examSchool, teacher } from '../testing/examSchool';
import { mapPlanRows } from './planMapping';
import type { ImportRow } from './planSheet';
import { withChosenSurveillants } from './SurveillantChoices';

const row = (fields: Partial<ImportRow>): ImportRow => ({
  line: 2,
  date: '2027-01-18',
  start: '08:00',
  hours: 2,
  discipline: 'Mathématiques',
  target: '6e A',
  room: '',
  required: null,
  surveillants: [],
  ...fields,
});

const course = (id: string, subject_id: string, teacherId: string, classId: string): Activity => ({
  id,
  subject_id,
  teacher_ids: [teacherId],
  student_set_ids: [classId],
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 1, relation: 'Free', locked_slot: null }],
  option_group_id: null,
});

/** Two Khady Cissé: one teaches SVT to 6e A, the other SVT to 6e B; a third surveillant of staff. */
const school = () =>
  examSchool({
    subjects: [
      { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#000', hours_by_level: {} },
      { id: 'svt', name: 'SVT', short_name: 'SVT', color: '#000', hours_by_level: {} },
      { id: 'pc', name: 'Sciences physiques', short_name: 'PC', color: '#000', hours_by_level: {} },
    ],
    teachers: [
      { ...teacher('cisse-a', 'Khady Cissé'), subject_ids: ['svt'] },
      { ...teacher('cisse-b', 'KHADY CISSE'), subject_ids: ['svt'], assigned_class_ids: ['6b'] },
      teacher('t2', 'Moussa Fall'),
    ],
    activities: [course('a1', 'svt', 'cisse-a', '6a')],
  });

describe('names of an exam plan', () => {
  it.each([
    ['S.V.T', 'svt'],
    ['svt', 'svt'],
    ['Mathematiques', 'maths'],
    ['MATHS', 'maths'],
    ['sciences  PHYSIQUES', 'pc'],
    ['P.C.', 'pc'],
    ['dictee', 'dictee'],
  ])('finds the discipline written %j', (discipline, id) => {
    const { items } = mapPlanRows(school(), [row({ discipline })]);
    expect([items[0].session.subject_id, items[0].newDiscipline]).toEqual([id, null]);
  });

  it('creates one new discipline however its rows spell it', () => {
    const { items } = mapPlanRows(school(), [
      row({ discipline: 'Économie familiale' }),
      row({ line: 3, discipline: 'ECONOMIE  familiale', start: '14:00' }),
    ]);
    expect(items.map((item) => item.newDiscipline)).toEqual(['Économie familiale', 'Économie familiale']);
  });

  it('takes the namesake who teaches the discipline to the class, and asks otherwise', () => {
    const { items, warnings, namesakes = [] } = mapPlanRows(school(), [
      row({ discipline: 'SVT', target: '6e A', surveillants: ['Mme KHADY CISSE'] }),
      row({ line: 3, discipline: 'SVT', target: '6e B', surveillants: ['khady cisse'], start: '14:00' }),
      row({ line: 4, discipline: 'Maths', target: '3e A', surveillants: ['Khady Cissé', 'Moussa'], start: '16:00' }),
    ]);
    expect(items.map((item) => item.surveillants)).toEqual([
      [{ kind: 'Teacher', id: 'cisse-a' }],
      [{ kind: 'Teacher', id: 'cisse-b' }],
      [{ kind: 'Teacher', id: 't2' }],
    ]);
    expect(warnings).toEqual([]);
    expect(namesakes.map((q) => [q.line, q.name, q.itemIndex, q.namesakes.map((p) => p.id)])).toEqual([
      [4, 'Khady Cissé', 2, ['cisse-a', 'cisse-b']],
    ]);
    expect(items[2].session.required_surveillants).toBe(2);
    const chosen = withChosenSurveillants(items, namesakes, { [namesakes[0].key]: 'Teacher:cisse-b' });
    expect(chosen[2].surveillants).toEqual([
      { kind: 'Teacher', id: 't2' },
      { kind: 'Teacher', id: 'cisse-b' },
    ]);
    expect(withChosenSurveillants(items, namesakes, {})).toEqual(items);
  });
});
