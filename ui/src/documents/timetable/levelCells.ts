import type { Institution } from '../../lib/documentTypes';
import type { TimetableCell } from '../types';
import { timetableCells } from './timetableCells';

/**
 * The cells of every class of a level, class after class, each carrying its class's name. Within
 * a class, cells starting at one slot become one: the first stays, and a later one with another
 * subtitle adds its subtitle to the kept one.
 */
export function levelCells(project: Institution, levelId: string): TimetableCell[] {
  const classes = project.student_sets.filter((set) => set.level === 'Class' && set.parent_id === levelId);
  return classes.flatMap((studentClass) => {
    const kept = new Map<string, TimetableCell>();
    for (const cell of timetableCells(project, studentClass.id, 'class')) {
      const key = `${cell.day}:${cell.period}`;
      const first = kept.get(key);
      if (!first) {
        kept.set(key, { ...cell, className: studentClass.name });
      } else if (cell.subtitle !== first.subtitle) {
        first.subtitle = [first.subtitle, cell.subtitle].filter((text) => text !== '').join(', ');
      }
    }
    return [...kept.values()];
  });
}
