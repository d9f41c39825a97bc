import type { TimetableCell } from '../../documents/types';

export interface LevelGroup {
  day: number;
  period: number;
  duration: number;
  cells: TimetableCell[];
}

/** The level's cells gathered by start cell, each group as long as its longest cell. */
export function levelGroups(cells: readonly TimetableCell[]): LevelGroup[] {
  const groups = new Map<string, LevelGroup>();
  for (const cell of cells) {
    const key = `${cell.day}-${cell.period}`;
    const group = groups.get(key);
    if (group) {
      group.cells.push(cell);
      group.duration = Math.max(group.duration, cell.duration);
    } else {
      groups.set(key, { day: cell.day, period: cell.period, duration: cell.duration, cells: [cell] });
    }
  }
  return [...groups.values()];
}
