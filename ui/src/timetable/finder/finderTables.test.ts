import { expect, test } from 'vitest';

import { course, generation, placed, rule, smallSchool } from '../testSchool';
import { finderColumns, finderTables, freeHours, isFreeAt, startTime } from './finderTables';

test.each([
  { label: '8h-9h', shown: '8h' },
  { label: '10h30-11h30', shown: '10h30' },
  { label: '  7h15 - 8h', shown: '7h15' },
  { label: 'Matin 1', shown: 'Matin 1' },
  { label: '', shown: '' },
])('the column of "$label" reads "$shown"', ({ label, shown }) => expect(startTime(label)).toBe(shown));

const school = smallSchool({
  activities: [course('maths', { blocks: [{ duration: 2, relation: 'Free', locked_slot: null }] })],
  constraints: [
    rule(
      {
        TeacherNotAvailable: {
          teacher_id: 'diallo',
          slots: [
            { day: 0, period: 0 },
            { day: 1, period: 3 },
          ],
        },
      },
      false,
    ),
  ],
  last_generation: generation([placed('maths', 0, 0, 0)]),
});

test('free hours count free teaching periods, busy winning over unavailable and soft rules shading', () => {
  const tables = finderTables(school);
  const columns = finderColumns(school);
  expect(columns).toHaveLength(6);
  expect(isFreeAt(tables.teacher, 'diallo', 0, 0)).toBe(false);
  expect(tables.teacher.busy.get('diallo')?.has('0-0')).toBe(true);
  expect(freeHours(tables.teacher, 'diallo', columns)).toBe(3);
  expect(freeHours(tables.teacher, 'ndiaye', columns)).toBe(6);
  expect(freeHours(tables.class, '6a', columns)).toBe(4);
});
