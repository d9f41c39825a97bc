// @vitest-environment node
import { describe, expect, test } from 'vitest';

import type { GenerationMode } from './modes';
import {
  activeStep,
  barWidth,
  figuresOfEvent,
  followingFigures,
  mainFigure,
  type ProgressFigures,
  startFigures,
  stepText,
  timeText,
} from './progressRules';

const event = (fields: Record<string, unknown>): ProgressFigures => figuresOfEvent(fields);

test.each([
  { seconds: 0, text: '0:00' },
  { seconds: 125, text: '2:05' },
  { seconds: 4500, text: '75:00' },
  { seconds: 59.9, text: '0:59' },
  { seconds: -3, text: '0:00' },
])('time text of $seconds s is $text', ({ seconds, text }) => expect(timeText(seconds)).toBe(text));

test.each<{ mode: GenerationMode; step: number | null; active: number }>([
  { mode: 'full', step: null, active: 0 },
  { mode: 'full', step: 0, active: 1 },
  { mode: 'full', step: 1, active: 2 },
  { mode: 'full', step: 2, active: 3 },
  { mode: 'complete', step: null, active: 0 },
  { mode: 'complete', step: 1, active: 1 },
  { mode: 'complete', step: 7, active: 1 },
  { mode: 'exact', step: 2, active: 1 },
  { mode: 'exact', step: 3, active: 2 },
  { mode: 'exact', step: 9, active: 2 },
])('active step of $mode at step $step is $active', ({ mode, step, active }) =>
  expect(activeStep(mode, step)).toBe(active),
);

describe('the event payload', () => {
  test('missing fields take their defaults, the percent is capped', () => {
    expect(event({ current: 250, total: 200 })).toEqual({
      step: 0,
      placed: null,
      placedTotal: null,
      current: 250,
      total: 200,
      deep: false,
      percent: 100,
    });
    expect(event({ current: 3, total: 0 }).percent).toBe(0);
  });
});

test.each<{
  name: string;
  mode: GenerationMode;
  figures: ProgressFigures;
  figure: string;
  caption: string | null;
}>([
  {
    name: 'attempts before the first event',
    mode: 'full',
    figures: startFigures,
    figure: '0 / …',
    caption: 'essais de placement',
  },
  {
    name: 'attempts counted',
    mode: 'full',
    figures: event({ current: 12, total: 200, deep: false, step: 0 }),
    figure: '12 / 200',
    caption: 'essais de placement',
  },
  {
    name: 'the deep search shows its step',
    mode: 'full',
    figures: event({ current: 12, total: 60, deep: true, step: 1 }),
    figure: 'Recherche approfondie des cours restants (si nécessaire)…',
    caption: null,
  },
  {
    name: 'the quality phase shows its step',
    mode: 'full',
    figures: event({ current: 2, total: 5, deep: true, step: 2 }),
    figure: 'Amélioration de la qualité…',
    caption: null,
  },
  {
    name: 'a completion shows its step',
    mode: 'complete',
    figures: event({ current: 3, total: 60, deep: true, step: 1 }),
    figure: 'Placement des cours manquants…',
    caption: null,
  },
  {
    name: 'placed sessions counted',
    mode: 'exact',
    figures: event({ current: 3, total: 60, step: 2, placed: 40, placed_total: 42 }),
    figure: '40 / 42',
    caption: 'séances placées',
  },
  {
    name: 'every session placed',
    mode: 'exact',
    figures: event({ current: 3, total: 60, step: 3, placed: 42, placed_total: 42 }),
    figure: '42 / 42',
    caption: 'séances placées — 100 % atteint',
  },
  {
    name: 'a placed total of zero is not a count',
    mode: 'exact',
    figures: event({ current: 3, total: 60, step: 2, placed: 0, placed_total: 0 }),
    figure: "Recherche d'une solution à 100 %…",
    caption: null,
  },
])('main figure: $name', ({ mode, figures, figure, caption }) =>
  expect(mainFigure(mode, figures)).toEqual({ figure, caption }),
);

test.each<{ name: string; mode: GenerationMode; figures: ProgressFigures; elapsed: number; width: number }>([
  { name: 'never under 3', mode: 'full', figures: startFigures, elapsed: 0, width: 3 },
  {
    name: 'the attempts percent',
    mode: 'full',
    figures: event({ current: 50, total: 200 }),
    elapsed: 9,
    width: 25,
  },
  {
    name: 'exact: the time used',
    mode: 'exact',
    figures: event({ current: 1, total: 120, step: 2 }),
    elapsed: 60,
    width: 50,
  },
  { name: 'exact: capped at the limit', mode: 'exact', figures: startFigures, elapsed: 500, width: 100 },
  {
    name: 'placed sessions win over time',
    mode: 'exact',
    figures: event({ current: 1, total: 120, placed: 30, placed_total: 40 }),
    elapsed: 60,
    width: 75,
  },
])('bar width: $name', ({ mode, figures, elapsed, width }) =>
  expect(barWidth(mode, figures, elapsed, 120)).toBe(width),
);

test('the deep search and quality steps carry their seconds, and only in a full run', () => {
  const deep = event({ current: 12, total: 60, deep: true, step: 1 });
  expect(stepText('full', deep, 2)).toBe(
    'Recherche approfondie des cours restants (si nécessaire) (12 s / 60 s)',
  );
  expect(stepText('full', deep, 1)).toBe('Essais de placement');
  const quality = event({ current: 2, total: 5, deep: true, step: 2 });
  expect(stepText('full', quality, 3)).toBe('Amélioration de la qualité (2 s / 5 s)');
  expect(stepText('full', quality, 2)).toBe('Recherche approfondie des cours restants (si nécessaire)');
  expect(stepText('complete', deep, 1)).toBe('Placement des cours manquants');
});

test('within one step the bar never moves back; a new step starts from its own figures', () => {
  const nearlyDone = event({ current: 7, total: 8, deep: true, step: 2 });
  const longer = followingFigures(nearlyDone, event({ current: 7, total: 12, deep: true, step: 2 }));
  expect(longer.percent).toBe(87.5);
  expect(stepText('full', longer, 3)).toBe('Amélioration de la qualité (7 s / 12 s)');
  const onwards = followingFigures(longer, event({ current: 11, total: 12, deep: true, step: 2 }));
  expect(onwards.percent).toBeCloseTo(91.67, 1);
  const search = event({ current: 50, total: 60, deep: true, step: 1 });
  expect(followingFigures(search, event({ current: 1, total: 5, deep: true, step: 2 })).percent).toBe(20);
});
