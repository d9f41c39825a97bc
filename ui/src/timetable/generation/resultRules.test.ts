// @vitest-environment node
import { describe, expect, test } from 'vitest';

import type { GenerationResult } from '../../lib/documentTypes';
import { course, generation, placed, smallSchool } from '../testSchool';
import {
  historyLines,
  qualityTiles,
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

const none = { teachers: 0, classes: 0, gaps: 0, preferences: 0 };
const tileTexts = (tiles: ReturnType<typeof qualityTiles>) =>
  tiles.map((tile) => `${tile.label} ${tile.figure} [${tile.fill}] (${tile.caption}) ${tile.role}`);

test.each([
  {
    // A complete timetable of the synthetic cem-tight-large school: three headings past 20 faults,
    // all of them against soft rules. They showed "0" in red.
    name: 'soft faults past the stored figures',
    breakdown: { teachers: 0, classes: 100, gaps: 0, preferences: 0 },
    faults: { teachers: 212, classes: 0, gaps: 389, preferences: 82, hard: none },
    tiles: [
      'Enseignants 0 % [0] (212 écart(s) aux contraintes souples) warning',
      'Classes 100 % [100] (aucun écart) good',
      'Trous 0 % [0] (389 écart(s) aux contraintes souples) warning',
      'Préférences 0 % [0] (82 écart(s) aux contraintes souples) warning',
    ],
  },
  {
    name: 'red only where a hard rule is broken',
    breakdown: { teachers: 0, classes: 95, gaps: 100, preferences: 100 },
    faults: { teachers: 1, classes: 1, gaps: 0, preferences: 0, hard: { ...none, teachers: 1 } },
    tiles: [
      'Enseignants 0 % [0] (1 écart(s), dont 1 sur contrainte dure) critical',
      'Classes 95 % [95] (1 écart(s) aux contraintes souples) warning',
      'Trous 100 % [100] (aucun écart) good',
      'Préférences 100 % [100] (aucun écart) good',
    ],
  },
  {
    name: 'before the counts arrive, the stored figures tell what they can',
    breakdown: { teachers: 0, classes: 100, gaps: 55, preferences: 95 },
    faults: null,
    tiles: [
      'Enseignants 0 % [0] (20 ou plus écart(s) aux contraintes) warning',
      'Classes 100 % [100] (aucun écart) good',
      'Trous 55 % [55] (9 écart(s) aux contraintes) warning',
      'Préférences 95 % [95] (1 écart(s) aux contraintes) warning',
    ],
  },
])('quality tiles: $name', ({ breakdown, faults, tiles }) =>
  expect(tileTexts(qualityTiles(breakdown, faults))).toEqual(tiles),
);

test('the result line counts unplaced sessions and violations', () => {
  expect(resultLine(result())).toBe('Toutes les activités ont trouvé une place, sans conflit.');
  expect(resultLine(result({ unplaced_activity_ids: ['a', 'b'], soft_violations: 3 }))).toBe(
    '2 activité(s) non placée(s) — essayez de relâcher certaines contraintes ou de régénérer. · 3 violation(s) de contrainte souple.',
  );
  // The stored total weighs a hard fault 1000; with the counts, soft and hard are told apart.
  expect(
    resultLine(result({ soft_violations: 1003 }), {
      teachers: 2,
      classes: 0,
      gaps: 2,
      preferences: 0,
      hard: { ...none, teachers: 1 },
    }),
  ).toBe(
    'Toutes les activités ont trouvé une place, sans conflit. · 3 violation(s) de contrainte souple. · 1 violation(s) de contrainte dure.',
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

  test('a stopped run says so beside its own figures; a finished run does not', () => {
    const stoppedEarly = result({ score: 97, unplaced_activity_ids: ['maths', 'fr'], cancelled: true });
    const stoppedComplete = result({ score: 100, cancelled: true, placements: [placed('fr', 0, 0, 0)] });
    const kept = [
      ...history,
      { id: 'h3', generated_at: Date.UTC(2026, 11, 15, 8, 0) / 1000, result: stoppedEarly },
      { id: 'h4', generated_at: Date.UTC(2026, 11, 15, 8, 5) / 1000, result: stoppedComplete },
    ];
    expect(
      historyLines(kept, stoppedComplete, 'UTC').map((line) => [line.id, line.figure, line.good]),
    ).toEqual([
      ['h4', "Arrêtée par l'utilisateur · 100% placées", true],
      ['h3', "Arrêtée par l'utilisateur · 97% placées · 2 non placée(s)", false],
      ['h2', '100% placées', true],
      ['h1', '99% placées · 1 non placée(s)', false],
    ]);
  });

  test('a timetable edited by hand matches no version: every one can be restored', () => {
    const edited = { ...newer, placements: [placed('maths', 0, 1, 1)] };
    expect(historyLines(history, edited, 'UTC').some((line) => line.current)).toBe(false);
  });
});
