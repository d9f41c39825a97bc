import { expect, test } from 'vitest';

import { course, generation, placed, smallSchool } from '../testSchool';
import { concernedPlacements, lockCounts } from './lockScope';

const school = smallSchool({
  activities: [
    course('own', { blocks: [{ duration: 1, relation: 'Free', locked_slot: { day: 0, period: 0 } }] }),
    course('subgroup', { student_set_ids: ['6a-g1'] }),
    course('option', { student_set_ids: ['opt'], teacher_ids: ['ndiaye'] }),
    course('level', { student_set_ids: ['6e'], room_id: 'salle-2' }),
    course('other', { student_set_ids: ['6b'] }),
  ],
  last_generation: generation([
    placed('own', 0, 0, 0, 'salle-1'),
    placed('subgroup', 0, 0, 1),
    placed('option', 0, 1, 0),
    placed('level', 0, 1, 1),
    placed('other', 0, 1, 3),
    placed('deleted', 0, 0, 3),
  ]),
});

test.each([
  { scope: 'all' as const, ids: [], concerned: ['own', 'subgroup', 'option', 'level', 'other'] },
  { scope: 'class' as const, ids: ['6a'], concerned: ['own', 'subgroup', 'option'] },
  { scope: 'class' as const, ids: ['6b'], concerned: ['option', 'other'] },
  { scope: 'teacher' as const, ids: ['ndiaye'], concerned: ['option'] },
  { scope: 'room' as const, ids: ['salle-1'], concerned: ['own'] },
  { scope: 'room' as const, ids: ['salle-2'], concerned: ['level'] },
  { scope: 'class' as const, ids: [], concerned: [] },
])('$scope $ids concerns $concerned', ({ scope, ids, concerned }) => {
  expect(concernedPlacements(school, scope, new Set(ids)).map((p) => p.activity_id)).toEqual(concerned);
});

test('a concerned placement counts as locked when its block has a locked slot', () => {
  expect(lockCounts(school, concernedPlacements(school, 'class', new Set(['6a'])))).toEqual({
    total: 3,
    locked: 1,
  });
});
