import type { Institution } from '../../lib/documentTypes';
import { toastStore } from '../../lib/toastStore';
import { wordDocumentHtml } from '../html/wordDocument';
import { fittedPrintDocumentHtml } from '../print/fitPrintDocument';
import { printHtmlDocument } from '../print/printDocument';
import { timetablePdf } from '../pdf/timetablePdf';
import { savePdfDocument, saveWordDocument } from '../saveDocument';
import { type EntityKind, timetableCells } from './timetableCells';
import { timetableHeader } from './timetableHeader';

function entityDocument(project: Institution, entityId: string, kind: EntityKind, entityName: string) {
  const cells = timetableCells(project, entityId, kind);
  if (cells.length === 0) {
    toastStore.getState().push("Aucun emploi du temps généré pour l'instant — export vide.", 'error');
  }
  return { cells, header: timetableHeader(project, entityId, kind, entityName, cells) };
}

/** "Télécharger en PDF" of a class, teacher or room: its timetable on one page, even empty. */
export function exportTimetablePdf(
  project: Institution,
  entityId: string,
  kind: EntityKind,
  entityName: string,
) {
  const { cells, header } = entityDocument(project, entityId, kind, entityName);
  return savePdfDocument(entityName, () => timetablePdf(header, project.time_grid, cells));
}

/** "Télécharger en Word" of a class, teacher or room. */
export function exportTimetableWord(
  project: Institution,
  entityId: string,
  kind: EntityKind,
  entityName: string,
) {
  const { cells, header } = entityDocument(project, entityId, kind, entityName);
  return saveWordDocument(entityName, () =>
    wordDocumentHtml(`Emploi du temps — ${entityName}`, project.time_grid, [{ header, cells }]),
  );
}

/** "Imprimer" of a class, teacher or room: its timetable's print document. */
export function printTimetable(project: Institution, entityId: string, kind: EntityKind, entityName: string) {
  const { cells, header } = entityDocument(project, entityId, kind, entityName);
  return printHtmlDocument(
    fittedPrintDocumentHtml(`Emploi du temps — ${entityName}`, project.time_grid, [{ header, cells }]),
  );
}
