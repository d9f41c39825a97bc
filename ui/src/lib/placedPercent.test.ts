// @vitest-environment node
import { expect, test } from 'vitest';

import { placedPercent } from './placedPercent';

test.each([
  { name: 'a complete timetable', score: 100, unplaced: 0, percent: 100 },
  { name: 'rounded to a whole number', score: 87.4, unplaced: 1, percent: 87 },
  { name: 'never 100 while a session is unplaced', score: 99.6, unplaced: 1, percent: 99 },
  { name: 'halves round up', score: 42.5, unplaced: 1, percent: 43 },
  { name: 'an empty run', score: 0, unplaced: 3, percent: 0 },
])('placed percent: $name', ({ score, unplaced, percent }) => {
  expect(placedPercent(score, unplaced)).toBe(percent);
});
