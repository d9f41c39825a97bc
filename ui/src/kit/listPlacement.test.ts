import { expect, test } from 'vitest';

import { listPlacement } from './listPlacement';

const field = (top: number) => ({ top, bottom: top + 36, left: 120, width: 200 });

test.each([
  { name: 'plenty of room below: under the field', top: 100, height: 900, expected: { top: 140 } },
  {
    name: 'near the bottom, more room above: over the field',
    top: 700,
    height: 900,
    expected: { bottom: 204 },
  },
  { name: 'exactly 256 px below: still under', top: 608, height: 900, expected: { top: 648 } },
  { name: 'little room either way, more below: under', top: 100, height: 360, expected: { top: 140 } },
])('$name', ({ top, height, expected }) => {
  expect(listPlacement(field(top), height)).toEqual({ left: 120, minWidth: 200, ...expected });
});
