import { fittedPrintDocumentHtml } from '../../documents/print/fitPrintDocument';
import { timetablePdf } from '../../documents/pdf/timetablePdf';
import { printHtmlDocument } from '../../documents/print/printDocument';
import { savePdfDocument } from '../../documents/saveDocument';
import { timetableHeader } from '../../documents/timetable/timetableHeader';
import type { TimetableCell } from '../../documents/types';
import type { Institution } from '../../lib/documentTypes';
import { activityColour, type DrawnSession, type EntityKind, namesOf } from './gridTables';
import type { Lookups } from './sessionText';

const sharedCellColour = '#6b7280';

/** The printed cells of a grid: one per drawn session, a shared cell grey. */
export function gridExportCells(
  project: Institution,
  lookups: Lookups,
  kind: EntityKind,
  sessions: readonly DrawnSession[],
): TimetableCell[] {
  return sessions.map((session): TimetableCell => {
    if (session.type === 'shared') {
      const rooms = session.parts.flatMap((part) => (part.roomName === null ? [] : [part.roomName]));
      return {
        day: session.day,
        period: session.period,
        duration: session.duration,
        title: session.parts.map((part) => part.subjectName).join(' + '),
        subtitle: session.parts
          .map((part) =>
            kind !== 'class' && part.classNames !== ''
              ? `${part.teacherNames} (${part.classNames})`
              : part.teacherNames,
          )
          .filter((text) => text !== '')
          .join(' / '),
        room: rooms.length > 0 ? rooms.join(' / ') : null,
        color: sharedCellColour,
      };
    }
    const { placement, activity, duration } = session;
    const subject = lookups.subjects.get(activity.subject_id)?.name ?? '?';
    const classes = namesOf(activity.student_set_ids, lookups.studentSets).join(', ');
    const teachers = namesOf(activity.teacher_ids, lookups.teachers).join(', ');
    const subtitle =
      kind === 'teacher' ? subject : kind === 'room' ? [classes, teachers].join(' — ') : teachers;
    return {
      day: placement.start.day,
      period: placement.start.period,
      duration,
      title: kind === 'teacher' ? classes : subject,
      subtitle,
      room: placement.room_id === null ? null : (lookups.rooms.get(placement.room_id)?.name ?? null),
      color: activityColour(project, activity, kind),
    };
  });
}

/** What the grid's PDF and print document are made of. */
export interface GridExport {
  project: Institution;
  lookups: Lookups;
  kind: EntityKind;
  entityId: string;
  entityName: string;
  sessions: readonly DrawnSession[];
}

/** The grid's cells and head, as its PDF and its print document show them. */
function gridDocument({ project, lookups, kind, entityId, entityName, sessions }: GridExport) {
  const cells = gridExportCells(project, lookups, kind, sessions);
  return { cells, header: timetableHeader(project, entityId, kind, entityName, cells) };
}

export function exportGridPdf(grid: GridExport): Promise<void> {
  const { cells, header } = gridDocument(grid);
  return savePdfDocument(grid.entityName, () => timetablePdf(header, grid.project.time_grid, cells));
}

/** The grid's print document: the same cells and head as its PDF. */
export function printGrid(grid: GridExport): Promise<void> {
  const title = `Emploi du temps — ${grid.entityName}`;
  return printHtmlDocument(fittedPrintDocumentHtml(title, grid.project.time_grid, [gridDocument(grid)]));
}
