import { headerSubtitle } from '../../documents/timetable/headerSubtitle';
import { levelCells } from '../../documents/timetable/levelCells';
import { timetableCells } from '../../documents/timetable/timetableCells';
import { schoolNameOf, timetableHeader } from '../../documents/timetable/timetableHeader';
import type { TimetableCell, TimetablePage as DocumentPage } from '../../documents/types';
import type { Institution } from '../../lib/documentTypes';
import type { ListedRecord, ViewKey } from '../pageViews';

/** A level's classes in one grid: cells at one start merged, each entry led by its class's name. */
export function mergedLevelCells(project: Institution, levelId: string): TimetableCell[] {
  const merged = new Map<string, TimetableCell & { rooms: string[] }>();
  for (const cell of levelCells(project, levelId)) {
    const key = `${cell.day}:${cell.period}`;
    const entry = `${cell.className ?? ''} : ${cell.title}`;
    const found = merged.get(key);
    if (found) {
      found.title += ` · ${entry}`;
      found.duration = Math.max(found.duration, cell.duration);
      if (cell.room) found.rooms.push(cell.room);
    } else {
      merged.set(key, { ...cell, title: entry, className: undefined, rooms: cell.room ? [cell.room] : [] });
    }
  }
  return [...merged.values()].map(({ rooms, ...cell }) => ({
    ...cell,
    room: rooms.length > 0 ? rooms.join(', ') : null,
  }));
}

/** One page per listed record, in list order: the overview shows and prints these. */
export function overviewPages(
  project: Institution,
  view: ViewKey,
  records: readonly ListedRecord[],
): DocumentPage[] {
  return records.map((record) => {
    if (view === 'level') {
      return {
        header: {
          schoolName: schoolNameOf(project),
          subtitle: headerSubtitle(project.info),
          personLine: null,
          title: `Emploi du temps — ${record.label}`,
        },
        cells: mergedLevelCells(project, record.id),
      };
    }
    const cells = timetableCells(project, record.id, view);
    return { header: timetableHeader(project, record.id, view, record.label, cells), cells };
  });
}
