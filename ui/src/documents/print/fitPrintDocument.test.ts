import { expect, test } from 'vitest';

import { chooseScales } from './fitPrintDocument';

test('each timetable takes the first scale at which it holds, measured only while it does not', () => {
  // Heights at scale 1 of three timetables; each shrinks with its scale.
  const natural = [500, 900, 4000];
  const asked: [number, number[]][] = [];
  const scales = chooseScales(3, 700, (scale, indexes) => {
    asked.push([scale, [...indexes]]);
    return indexes.map((index) => natural[index] * scale);
  });
  // The second holds at 0.72 (648), the third never does and keeps the smallest scale.
  expect(scales).toEqual([1, 0.72, 0.5]);
  expect(asked).toEqual([
    [1, [0, 1, 2]],
    [0.9, [1, 2]],
    [0.8, [1, 2]],
    [0.72, [1, 2]],
    [0.64, [2]],
    [0.56, [2]],
    [0.5, [2]],
  ]);
});
