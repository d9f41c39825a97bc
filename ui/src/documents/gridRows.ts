import type { TimeGrid } from '../lib/documentTypes';
import type { TimetableCell } from './types';

/** What one day of a teaching period shows. */
export type GridSlot<Cell extends TimetableCell> =
  /** The row span of a cell that started earlier covers it. */
  | { kind: 'covered' }
  | { kind: 'empty' }
  /** Cells that start here, shown together over `span` rows. */
  | { kind: 'start'; cells: Cell[]; span: number };

export type GridRow<Cell extends TimetableCell> =
  { kind: 'break'; label: string } | { kind: 'teaching'; label: string; slots: GridSlot<Cell>[] };

/**
 * The rows of a document grid, shared by the PDF and HTML drawings: one per period, each teaching
 * period with one slot per day. A slot shows the first cell that starts there, spanning its
 * duration. A span stops before the next break and at the grid's end, where a table could not
 * hold it; cells that start outside the grid or on a break are not shown. (A level grid gives
 * each class a column of its own: `levelRows`.)
 */
export function gridRows<Cell extends TimetableCell>(
  grid: TimeGrid,
  cells: readonly Cell[],
): GridRow<Cell>[] {
  const starting = new Map<string, Cell[]>();
  for (const cell of cells) {
    const key = `${cell.day}:${cell.period}`;
    const list = starting.get(key);
    if (list) list.push(cell);
    else starting.set(key, [cell]);
  }
  const coveredUntil = grid.days.map(() => 0);
  return grid.periods.map((period, index) => {
    if (period.is_break) return { kind: 'break', label: period.label };
    const slots = grid.days.map((_, day): GridSlot<Cell> => {
      if (index < coveredUntil[day]) return { kind: 'covered' };
      const here = starting.get(`${day}:${index}`);
      if (!here) return { kind: 'empty' };
      const shown = [here[0]];
      const span = spanAt(grid, index, here[0].duration);
      coveredUntil[day] = index + span;
      return { kind: 'start', cells: shown, span };
    });
    return { kind: 'teaching', label: period.label, slots };
  });
}

function rowsBeforeBreak(grid: TimeGrid, from: number): number {
  let end = from;
  while (end < grid.periods.length && !grid.periods[end].is_break) end++;
  return end - from;
}

/** The rows a cell starting at period `from` covers: its duration (at least 1), cut before the next break. */
export function spanAt(grid: TimeGrid, from: number, duration: number): number {
  return Math.min(Math.max(1, duration), rowsBeforeBreak(grid, from));
}

/**
 * The grid a PDF timetable prints: without the break that follows the last period in use, nor
 * anything after that break (an empty afternoon). The grid itself when there is no cell or no
 * such break.
 */
export function trimGridToUse(grid: TimeGrid, cells: readonly TimetableCell[]): TimeGrid {
  if (cells.length === 0) return grid;
  const lastUsed = Math.max(...cells.map((cell) => cell.period + Math.max(1, cell.duration) - 1));
  const nextBreak = grid.periods.findIndex((period, index) => index > lastUsed && period.is_break);
  if (nextBreak < 0) return grid;
  return { days: grid.days, periods: grid.periods.slice(0, nextBreak) };
}
