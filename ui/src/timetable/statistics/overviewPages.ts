import { levelClassPages } from '../../documents/pdf/levelDocument';
import { headerSubtitle } from '../../documents/timetable/headerSubtitle';
import { levelCells } from '../../documents/timetable/levelCells';
import { timetableCells } from '../../documents/timetable/timetableCells';
import { schoolNameOf, timetableHeader } from '../../documents/timetable/timetableHeader';
import type { TimetablePage as DocumentPage } from '../../documents/types';
import type { Institution } from '../../lib/documentTypes';
import type { ListedRecord, ViewKey } from '../pageViews';

/**
 * A level's pages: its classes side by side, each course in its class's column at its own start,
 * as the level's own view and PDF draw them (a course never hides another class's). Classes are
 * cut into as many pages as keep every word whole in its column, each page's title naming its
 * classes when there are several.
 */
export function levelPages(project: Institution, levelId: string, label: string): DocumentPage[] {
  const classNames = project.student_sets
    .filter((set) => set.level === 'Class' && set.parent_id === levelId)
    .map((set) => set.name);
  const cells = levelCells(project, levelId);
  const groups = levelClassPages(project.time_grid, cells, classNames);
  return groups.map((names) => ({
    header: {
      schoolName: schoolNameOf(project),
      subtitle: headerSubtitle(project.info),
      personLine: null,
      title:
        groups.length > 1 ? `Emploi du temps — ${label} — ${names.join(', ')}` : `Emploi du temps — ${label}`,
    },
    cells: cells.filter((cell) => names.includes(cell.className ?? '')),
    levelClasses: names,
  }));
}

/**
 * One page per listed record, in list order (a level over several when its classes need them): the
 * overview shows and prints these.
 */
export function overviewPages(
  project: Institution,
  view: ViewKey,
  records: readonly ListedRecord[],
): DocumentPage[] {
  return records.flatMap((record) => {
    if (view === 'level') return levelPages(project, record.id, record.label);
    const cells = timetableCells(project, record.id, view);
    return [{ header: timetableHeader(project, record.id, view, record.label, cells), cells }];
  });
}
