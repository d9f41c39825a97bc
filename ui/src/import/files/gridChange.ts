import type { Institution, TimeGrid } from '../../lib/documentTypes';
import { periodWindows, type PeriodWindow } from '../matching/gridMapping';
import { replacedSets } from './batchPreview';

/** What a new grid does to the placed sessions of the classes an import leaves alone. */
export interface GridChange {
  /** Sessions that keep their day and period numbers but fall at other clock times. */
  moved: number;
  /** Sessions whose periods no longer exist, or became a break, on the new grid. */
  unplaced: number;
}

const sameWindow = (a: PeriodWindow | null, b: PeriodWindow | null) =>
  a !== null && b !== null && a.start === b.start && a.end === b.end;

/**
 * A placement names a day and a period by their numbers, so a grid put in place of another moves
 * every placed session whose numbers now stand for other times, and unplaces those whose periods
 * are gone. Counted over the sessions of the courses that serve none of the imported classes.
 */
export function gridChangeForOthers(
  project: Institution,
  newGrid: TimeGrid,
  classChoices: readonly string[],
): GridChange {
  const change: GridChange = { moved: 0, unplaced: 0 };
  const placements = project.last_generation?.placements ?? [];
  if (placements.length === 0) return change;
  const imported = replacedSets(project.student_sets, classChoices);
  const others = new Map(
    project.activities
      .filter((activity) => !activity.student_set_ids.some((id) => imported.has(id)))
      .map((activity) => [activity.id, activity]),
  );
  const before = periodWindows(project.time_grid);
  const after = periodWindows(newGrid);
  for (const placement of placements) {
    const activity = others.get(placement.activity_id);
    if (!activity) continue;
    const length = Math.max(1, activity.blocks[placement.block_index]?.duration ?? 1);
    const { day, period } = placement.start;
    const periods = Array.from({ length }, (_, at) => period + at);
    if (day >= newGrid.days.length || periods.some((at) => after[at] === null || after[at] === undefined)) {
      change.unplaced++;
    } else if (
      newGrid.days[day] !== project.time_grid.days[day] ||
      periods.some((at) => !sameWindow(before[at] ?? null, after[at]))
    ) {
      change.moved++;
    }
  }
  return change;
}

const moves = (count: number) =>
  count === 1
    ? "1 séance d'une autre classe changera d'horaire"
    : `${count} séances d'autres classes changeront d'horaire`;
const unplaces = (count: number, alone: boolean) => {
  if (alone) {
    return count === 1
      ? "1 séance d'une autre classe ne sera plus placée"
      : `${count} séances d'autres classes ne seront plus placées`;
  }
  return count === 1 ? '1 ne sera plus placée' : `${count} ne seront plus placées`;
};

/** "170 séances d'autres classes changeront d'horaire et 12 ne seront plus placées." */
export function gridChangeText(change: GridChange): string {
  if (change.moved === 0 && change.unplaced === 0)
    return "Aucune séance d'autres classes ne change d'horaire.";
  const parts: string[] = [];
  if (change.moved > 0) parts.push(moves(change.moved));
  if (change.unplaced > 0) parts.push(unplaces(change.unplaced, change.moved === 0));
  return `${parts.join(' et ')}.`;
}
