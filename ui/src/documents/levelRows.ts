import type { TimeGrid } from '../lib/documentTypes';
import { spanAt } from './gridRows';
import type { LanedCell } from './timetable/levelLanes';
import type { TimetableCell } from './types';

/** What one lane of one day shows in a period. */
export type LaneSlot =
  /** A course that started earlier in this lane covers it. */
  { kind: 'covered' } | { kind: 'empty' } | { kind: 'start'; cell: TimetableCell; span: number };

export type LevelRow =
  | { kind: 'break'; label: string }
  /** `slots[day][lane]`. */
  | { kind: 'teaching'; label: string; slots: LaneSlot[][] };

/**
 * The rows of a level grid, shared by the screen and the PDF: one per period, each teaching
 * period with, for every day, one slot per lane. Every course starts in its own lane at its own
 * period and covers its own length (cut before the next break and at the grid's end); courses
 * starting outside the grid or on a break are not shown.
 */
export function levelRows(grid: TimeGrid, cells: readonly LanedCell[], laneCount: number): LevelRow[] {
  const starting = new Map<string, TimetableCell>();
  for (const { cell, lane } of cells) {
    const key = `${cell.day}:${cell.period}:${lane}`;
    if (!starting.has(key)) starting.set(key, cell);
  }
  const coveredUntil = grid.days.map(() => new Array<number>(laneCount).fill(0));
  return grid.periods.map((period, index): LevelRow => {
    if (period.is_break) return { kind: 'break', label: period.label };
    const slots = grid.days.map((_, day) =>
      Array.from({ length: laneCount }, (_, lane): LaneSlot => {
        if (index < coveredUntil[day][lane]) return { kind: 'covered' };
        const cell = starting.get(`${day}:${index}:${lane}`);
        if (!cell) return { kind: 'empty' };
        const span = spanAt(grid, index, cell.duration);
        coveredUntil[day][lane] = index + span;
        return { kind: 'start', cell, span };
      }),
    );
    return { kind: 'teaching', label: period.label, slots };
  });
}
