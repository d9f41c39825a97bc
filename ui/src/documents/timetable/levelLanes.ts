import type { TimetableCell } from '../types';

/** One column of a day in a level grid: a class, or a second column of a class whose courses overlap. */
export interface LevelLane {
  className: string;
}

/** A cell of a level grid with the lane it is drawn in, at its own start and for its own length. */
export interface LanedCell {
  cell: TimetableCell;
  lane: number;
}

export interface LevelLanes {
  lanes: LevelLane[];
  cells: LanedCell[];
}

/**
 * Gives each class of a level its own column in every day, so that each course is drawn at its
 * own start with its own length, whatever the other classes have at that time. A class whose
 * courses overlap (a clash left in the timetable) gets as many columns as it needs, so that no
 * course hides another. Classes come in the order of `classNames`, then in the order their cells
 * first appear; a class without a cell keeps an empty column when it is named.
 */
export function levelLanes(cells: readonly TimetableCell[], classNames: readonly string[] = []): LevelLanes {
  const order = [...classNames];
  const byClass = new Map<string, TimetableCell[]>(order.map((name) => [name, []]));
  for (const cell of cells) {
    const name = cell.className ?? '';
    let list = byClass.get(name);
    if (!list) {
      byClass.set(name, (list = []));
      order.push(name);
    }
    list.push(cell);
  }
  const lanes: LevelLane[] = [];
  const laned: LanedCell[] = [];
  for (const className of order) {
    const own = [...(byClass.get(className) ?? [])].sort((a, b) => a.day - b.day || a.period - b.period);
    // For each column of the class: where its last course of each day ends.
    const ends: Map<number, number>[] = [];
    for (const cell of own) {
      const end = cell.period + Math.max(1, cell.duration);
      let column = ends.findIndex((columnEnds) => (columnEnds.get(cell.day) ?? 0) <= cell.period);
      if (column < 0) column = ends.push(new Map()) - 1;
      ends[column].set(cell.day, end);
      laned.push({ cell, lane: lanes.length + column });
    }
    for (let column = 0; column < Math.max(1, ends.length); column++) lanes.push({ className });
  }
  return { lanes, cells: laned };
}
