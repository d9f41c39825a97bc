// @vitest-environment node
import { describe, expect, test } from 'vitest';

import type { GenerationResult } from '../../lib/documentTypes';
import { course, generation, placed, smallSchool } from '../testSchool';
import {
  historyLines,
  qualityRole,
  resultLine,
  resultPercent,
  statusBadge,
  unplacedSummary,
} from './resultRules';

const result = (extra: Partial<GenerationResult> = {}): GenerationResult => ({ ...generation([]), ...extra });

test.each([
  { name: 'complete', score: 100, unplaced: [], percent: 100 },
  { name: '99.6 with one unplaced', score: 99.6, unplaced: ['a'], percent: 99 },
  { name: '99.6 with none unplaced rounds up', score: 99.6, unplaced: [], percent: 100 },
])('displayed score: $name', ({ score, unplaced, percent }) =>
  expect(resultPercent(result({ score, unplaced_activity_ids: unplaced }))).toBe(percent),
);

test.each([
  { name: 'all good', unplaced: [], diagnostics: [], text: '100 % placé', good: true },
  { name: 'one unplaced', unplaced: ['a'], diagnostics: [], text: '1 non placée', good: false },
  {
    name: 'two unplaced',
    unplaced: ['a', 'b'],
    diagnostics: ['x'],
    text: '2 non placées · 1 alerte',
    good: false,
  },
  {
    name: 'placed but two alerts',
    unplaced: [],
    diagnostics: ['x', 'y'],
    text: '100 % placé · 2 alertes',
    good: false,
  },
])('status badge: $name', ({ unplaced, diagnostics, text, good }) => {
  const badge = statusBadge(result({ unplaced_activity_ids: unplaced, diagnostics }));
  expect(badge).toMatchObject({ text, good });
  expect(badge?.title).toBe(
    good ? 'Toutes les séances sont placées, aucune alerte' : 'Voir le détail et les explications',
  );
});

test('no badge before the first generation', () => expect(statusBadge(null)).toBeNull());

test.each([
  { value: 90, role: 'good' },
  { value: 89.9, role: 'warning' },
  { value: 70, role: 'warning' },
  { value: 69.9, role: 'critical' },
])('quality $value is $role', ({ value, role }) => expect(qualityRole(value)).toBe(role));

test('the result line counts unplaced sessions and soft violations', () => {
  expect(resultLine(result())).toBe('Toutes les activités ont trouvé une place, sans conflit.');
  expect(resultLine(result({ unplaced_activity_ids: ['a', 'b'], soft_violations: 3 }))).toBe(
    '2 activité(s) non placée(s) — essayez de relâcher certaines contraintes ou de régénérer. · 3 violation(s) de contrainte souple.',
  );
});

test('an unplaced session is summed up by its subject, classes and teachers', () => {
  const project = smallSchool({
    activities: [
      course('maths'),
      course('ghost', { subject_id: 'nope', teacher_ids: ['nobody'], student_set_ids: [] }),
      course('pair', { teacher_ids: ['diallo', 'ndiaye'], student_set_ids: ['6a', '6b'] }),
    ],
  });
  expect(unplacedSummary(project, 'maths')).toBe('Mathématiques — 6A (Awa Diallo)');
  expect(unplacedSummary(project, 'ghost')).toBe('? — ? (?)');
  expect(unplacedSummary(project, 'pair')).toBe('Mathématiques — 6A, 6B (Awa Diallo, Moussa Ndiaye)');
  expect(unplacedSummary(project, 'gone')).toBe('Activité inconnue');
});

describe('history', () => {
  const older = result({
    score: 99.6,
    unplaced_activity_ids: ['maths'],
    placements: [placed('maths', 0, 0, 0)],
  });
  const newer = result({ score: 100 });
  const history = [
    { id: 'h1', generated_at: Date.UTC(2026, 2, 5, 9, 7) / 1000, result: older },
    { id: 'h2', generated_at: Date.UTC(2026, 11, 14, 14, 30) / 1000, result: newer },
  ];

  test('newest first, dated in French, the newest current after a run', () => {
    expect(historyLines(history, newer, 'UTC')).toEqual([
      { id: 'h2', when: '14 décembre 2026 à 14:30', figure: '100% placées', good: true, current: true },
      {
        id: 'h1',
        when: '05 mars 2026 à 09:07',
        figure: '99% placées · 1 non placée(s)',
        good: false,
        current: false,
      },
    ]);
  });

  test('after restoring the older version the newest can be restored again', () => {
    expect(historyLines(history, older, 'UTC').map((line) => [line.id, line.current])).toEqual([
      ['h2', false],
      ['h1', true],
    ]);
  });

  test('a timetable edited by hand matches no version: every one can be restored', () => {
    const edited = { ...newer, placements: [placed('maths', 0, 1, 1)] };
    expect(historyLines(history, edited, 'UTC').some((line) => line.current)).toBe(false);
  });
});
