import { expect, test } from 'vitest';

import type { Period, TimeGrid } from '../lib/documentTypes';
import { type GridRow, gridRows, trimGridToUse } from './gridRows';
import type { TimetableCell } from './types';

/** Periods from a pattern: "T" a teaching period, "B" a break. */
function grid(pattern: string, days = 2): TimeGrid {
  const periods: Period[] = [...pattern].map((kind, index) => ({
    label: `p${index}`,
    is_break: kind === 'B',
  }));
  return { days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'].slice(0, days), periods };
}

function cell(day: number, period: number, duration = 1, title = `${day}:${period}`): TimetableCell {
  return { day, period, duration, title, subtitle: '' };
}

/** Each row as text: "B" a break, else one letter per day: S(span) a start, c covered, . empty. */
function shape(rows: GridRow<TimetableCell>[]): string[] {
  return rows.map((row) =>
    row.kind === 'break'
      ? 'B'
      : row.slots
          .map((slot) => (slot.kind === 'covered' ? 'c' : slot.kind === 'empty' ? '.' : `S${slot.span}`))
          .join(' '),
  );
}

test.each([
  { name: 'no cells: the grid unchanged', pattern: 'TTBTT', cells: [], periods: 5 },
  {
    name: 'a morning that ends with a break, the afternoon empty',
    pattern: 'TTBTT',
    cells: [cell(0, 1)],
    periods: 2,
  },
  {
    name: 'a block that runs to the last morning period',
    pattern: 'TTTBTT',
    cells: [cell(0, 1, 2)],
    periods: 3,
  },
  {
    name: 'cells after the last break: whole',
    pattern: 'TTBTT',
    cells: [cell(0, 0), cell(1, 4)],
    periods: 5,
  },
  { name: 'no break after the last used period', pattern: 'TBTT', cells: [cell(0, 2)], periods: 4 },
  { name: 'the break inside the morning stays', pattern: 'TBTBT', cells: [cell(0, 2)], periods: 3 },
])('trimming: $name', ({ pattern, cells, periods }) => {
  const trimmed = trimGridToUse(grid(pattern), cells);
  expect(trimmed.periods.length).toBe(periods);
  expect(trimmed.days).toEqual(grid(pattern).days);
});

test.each([
  {
    name: 'a cell of duration 3 at period 2 spans periods 2 to 4, placeholders under it',
    grid: grid('TTTTT'),
    cells: [cell(0, 2, 3)],
    rows: ['. .', '. .', 'S3 .', 'c .', 'c .'],
  },
  {
    name: 'a second cell in the same slot is not shown, nor does its span cover anything',
    grid: grid('TTT'),
    cells: [cell(1, 0, 1, 'first'), cell(1, 0, 3, 'second')],
    rows: ['. S1', '. .', '. .'],
  },
  {
    name: 'a span stops before a break and at the end of the grid',
    grid: grid('TTBTT'),
    cells: [cell(0, 1, 3), cell(1, 4, 2)],
    rows: ['. .', 'S1 .', 'B', '. .', '. S1'],
  },
  {
    name: 'cells on a break or outside the grid are not shown',
    grid: grid('TBT'),
    cells: [cell(0, 1), cell(5, 0), cell(0, 9)],
    rows: ['. .', 'B', '. .'],
  },
  {
    name: 'a cell starting under another one’s span is hidden',
    grid: grid('TTT'),
    cells: [cell(0, 0, 2), cell(0, 1)],
    rows: ['S2 .', 'c .', '. .'],
  },
])('$name', ({ grid: g, cells, rows }) => {
  expect(shape(gridRows(g, cells))).toEqual(rows);
});
