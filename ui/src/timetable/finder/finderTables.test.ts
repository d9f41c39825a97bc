import { expect, test } from 'vitest';

import { course, generation, placed, rule, smallSchool } from '../testSchool';
import {
  columnWidths,
  finderColumns,
  finderTables,
  freeHours,
  isFreeAt,
  nameColumnWidth,
  rowsInView,
  startTime,
} from './finderTables';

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

test.each([
  { height: 1000, rows: 38 },
  { height: 768, rows: 27 },
  { height: 1440, rows: 59 },
  { height: 200, rows: 1 },
])('a window $height pixels high draws its first $rows rows at once', ({ height, rows }) =>
  expect(rowsInView(height)).toBe(rows),
);

test.each([
  { case: 'the longest name', names: ['Awa Diallo', 'Moussa Ndiaye'], width: 13 * 7 + 16 },
  { case: 'the heading, longer than every name', names: ['Ba'], width: 'Enseignants'.length * 7 + 16 },
  {
    case: 'at most 28 characters',
    names: ['Mademoiselle Marie-Madeleine Ndiaye Diallo'],
    width: 28 * 7 + 16,
  },
  { case: 'at least 8 characters', names: [], width: 8 * 7 + 16, heading: '' },
])('the name column fits $case', ({ names, width, heading = 'Enseignants' }) =>
  expect(
    nameColumnWidth(
      names.map((name, index) => ({ id: String(index), name })),
      heading,
    ),
  ).toBe(width),
);

test('a column is as wide as its square, or as its start time where that is wider', () => {
  const columns = ['8h-9h', '10h-11h', '11h15-12h15', 'Matin 1'].map((label, period) => ({
    day: 0,
    period,
    label,
  }));
  expect(columnWidths(columns)).toEqual([18, 22, 34, 47]);
});
