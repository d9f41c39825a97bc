import { expect, test } from 'vitest';

import { course, generation, placed, smallSchool } from '../testSchool';
import { gridExportCells } from './gridExport';
import { drawnSessions, type EntityKind } from './gridTables';
import { makeLookups } from './sessionText';

const school = smallSchool({
  activities: [
    course('maths', { student_set_ids: ['6a', '6b'] }),
    course('esp', { subject_id: 'fr', teacher_ids: ['ndiaye'], student_set_ids: ['opt'] }),
    course('ar', { subject_id: 'ghost', teacher_ids: [], student_set_ids: ['opt'] }),
  ],
  last_generation: generation([
    placed('maths', 0, 0, 0, 'salle-1'),
    placed('esp', 0, 1, 0, 'salle-1'),
    placed('ar', 0, 1, 0),
  ]),
});

const cellsOf = (kind: EntityKind, id: string) =>
  gridExportCells(school, makeLookups(school), kind, drawnSessions(school, kind, id)).map((c) => [
    c.title,
    c.subtitle,
    c.room,
    c.color,
  ]);

test.each([
  { kind: 'teacher' as const, id: 'diallo', cells: [['6A, 6B', 'Mathématiques', 'Salle 1', '#1baf7a']] },
  {
    kind: 'room' as const,
    id: 'salle-1',
    cells: [
      ['Mathématiques', '6A, 6B — Awa Diallo', 'Salle 1', '#2a78d6'],
      ['Français', 'OPT — Moussa Ndiaye', 'Salle 1', '#eda100'],
    ],
  },
  {
    kind: 'class' as const,
    id: '6a',
    cells: [
      ['Mathématiques', 'Awa Diallo', 'Salle 1', '#2a78d6'],
      ['Français + ?', 'Moussa Ndiaye', 'Salle 1', '#6b7280'],
    ],
  },
])('the printed cells of the $kind view', ({ kind, id, cells }) => expect(cellsOf(kind, id)).toEqual(cells));
