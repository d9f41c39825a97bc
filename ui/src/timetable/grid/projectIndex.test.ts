import { expect, test } from 'vitest';

import { course, generation, placed, smallSchool } from '../testSchool';
import { busyTable, cellKey, unavailabilityTable } from './gridTables';
import { projectIndex } from './projectIndex';

const school = () =>
  smallSchool({
    activities: [course('maths'), course('opt-course', { student_set_ids: ['opt'], teacher_ids: ['ndiaye'] })],
    last_generation: generation([placed('maths', 0, 0, 0, 'salle-1'), placed('opt-course', 0, 1, 1)]),
  });

test('one version of the project builds its tables once, every reader sharing them', () => {
  const project = school();
  const index = projectIndex(project);
  expect(projectIndex(project)).toBe(index);
  expect(index.tables('class')).toBe(index.tables('class'));
  expect(index.lookups).toBe(index.lookups);
  expect(index.activities.get('opt-course')?.teacher_ids).toEqual(['ndiaye']);
});

test.each(['teacher', 'class', 'room'] as const)('the %s tables are the pure tables of that version', (kind) => {
  const project = school();
  const tables = projectIndex(project).tables(kind);
  expect(tables.busy).toEqual(busyTable(project, kind));
  expect(tables.unavailable).toEqual(unavailabilityTable(project, kind));
  expect(tables.entities.length).toBeGreaterThan(0);
});

test('the next version of the project, as the store hands it after a move, gets its own tables', () => {
  const before = school();
  const stale = projectIndex(before).tables('class');
  const after = {
    ...before,
    last_generation: generation([placed('maths', 0, 1, 3, 'salle-1'), placed('opt-course', 0, 1, 1)]),
  };
  const fresh = projectIndex(after).tables('class');
  expect(fresh).not.toBe(stale);
  expect(fresh.busy.get('6a')?.has(cellKey(0, 0))).toBe(false);
  expect(fresh.busy.get('6a')?.has(cellKey(1, 3))).toBe(true);
  // The option course sits in both its member classes, in both versions.
  expect(fresh.busy.get('6b')?.has(cellKey(1, 1))).toBe(true);
  expect(stale.busy.get('6a')?.has(cellKey(0, 0))).toBe(true);
});
