import type { Period, TimeGrid } from '../../lib/documentTypes';
import { minutesOfClock, periodLabel } from './periodGenerator';

/** Each edit of the grid cards gives the whole new grid, which `set_time_grid` receives. */

export function withoutDay(grid: TimeGrid, index: number): TimeGrid {
  return { ...grid, days: grid.days.filter((_, day) => day !== index) };
}

/** Null when the typed name is blank. */
export function withDay(grid: TimeGrid, typed: string): TimeGrid | null {
  const name = typed.trim();
  return name === '' ? null : { ...grid, days: [...grid.days, name] };
}

export function withPeriods(grid: TimeGrid, periods: Period[]): TimeGrid {
  return { ...grid, periods };
}

/** The period at `index` swapped with its neighbour at `index + step`; the grid itself at an edge. */
export function movedPeriod(grid: TimeGrid, index: number, step: -1 | 1): TimeGrid {
  const other = index + step;
  if (other < 0 || other >= grid.periods.length) return grid;
  const periods = [...grid.periods];
  [periods[index], periods[other]] = [periods[other], periods[index]];
  return withPeriods(grid, periods);
}

export function flippedBreak(grid: TimeGrid, index: number): TimeGrid {
  return withPeriods(
    grid,
    grid.periods.map((period, at) => (at === index ? { ...period, is_break: !period.is_break } : period)),
  );
}

export function withoutPeriod(grid: TimeGrid, index: number): TimeGrid {
  return withPeriods(
    grid,
    grid.periods.filter((_, at) => at !== index),
  );
}

/** The entry row's period, labelled from its two times, which are not compared; null when one is missing. */
export function withTypedPeriod(grid: TimeGrid, from: string, to: string, isBreak: boolean): TimeGrid | null {
  const start = minutesOfClock(from);
  const end = minutesOfClock(to);
  if (start === null || end === null) return null;
  return withPeriods(grid, [...grid.periods, { label: periodLabel(start, end), is_break: isBreak }]);
}
