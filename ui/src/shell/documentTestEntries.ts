// What browser tests drive in place of the pages that will carry the documents (the record
// cards, the timetable page's overview and statistics, the level overview): each entry saves or
// shows a document exactly as its page does, through the export kit.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';

import { levelTimetablePdf, multiTimetablePdf } from '../documents/pdf/timetablePdf';
import { tableReportPdf } from '../documents/pdf/tableReportPdf';
import { printDocumentHtml } from '../documents/html/wordDocument';
import { PrintDocumentFrame } from '../documents/PrintDocumentFrame';
import { savePdfDocument } from '../documents/saveDocument';
import { exportTimetablePdf, exportTimetableWord } from '../documents/timetable/exportTimetable';
import { headerSubtitle } from '../documents/timetable/headerSubtitle';
import { levelCells } from '../documents/timetable/levelCells';
import { type EntityKind, timetableCells } from '../documents/timetable/timetableCells';
import { schoolNameOf, timetableHeader } from '../documents/timetable/timetableHeader';
import type { TimetablePage } from '../documents/types';
import { commandClient } from '../lib/commandClient';
import type { Institution } from '../lib/documentTypes';
import { exposeForBrowserTests } from '../lib/testHook';
import { toastStore } from '../lib/toastStore';

const viewLabels: Record<EntityKind, string> = {
  class: 'Classes / groupes',
  teacher: 'Enseignants',
  room: 'Salles',
};

function records(project: Institution, kind: EntityKind): { id: string; name: string }[] {
  if (kind === 'teacher') return project.teachers;
  if (kind === 'room') return project.rooms;
  return project.student_sets.filter((set) => set.level !== 'Year');
}

function nameOf(project: Institution, kind: EntityKind, id: string): string {
  return records(project, kind).find((record) => record.id === id)?.name ?? '';
}

function overviewPages(project: Institution, kind: EntityKind): TimetablePage[] {
  return records(project, kind).map(({ id, name }) => {
    const cells = timetableCells(project, id, kind);
    return { header: timetableHeader(project, id, kind, name, cells), cells };
  });
}

const documents = {
  /** The PDF button of a class or teacher card. */
  async timetablePdf(kind: EntityKind, id: string) {
    const project = await commandClient.getInstitution();
    await exportTimetablePdf(project, id, kind, nameOf(project, kind, id));
  },
  /** The Word button of a class or teacher card. */
  async timetableWord(kind: EntityKind, id: string) {
    const project = await commandClient.getInstitution();
    await exportTimetableWord(project, id, kind, nameOf(project, kind, id));
  },
  /** The export button of a level's overview. */
  async levelPdf(levelId: string) {
    const project = await commandClient.getInstitution();
    const level = project.student_sets.find((set) => set.id === levelId)?.name ?? '';
    const header = {
      schoolName: schoolNameOf(project),
      subtitle: headerSubtitle(project.info),
      title: `Emploi du temps — ${level}`,
    };
    await savePdfDocument(`emploi-du-temps-${level}`, () =>
      levelTimetablePdf(header, project.time_grid, levelCells(project, levelId)),
    );
  },
  /** "Télécharger en PDF" of the timetable page's global overview. */
  async overviewPdf(kind: EntityKind) {
    const project = await commandClient.getInstitution();
    await savePdfDocument(`Apercu global - ${viewLabels[kind]}`, () =>
      multiTimetablePdf(project.time_grid, overviewPages(project, kind)),
    );
  },
  /** The export button of the statistics' summary table (classes: weekly hours and days used). */
  async statisticsPdf() {
    const project = await commandClient.getInstitution();
    const title = `Statistiques de l'emploi du temps — ${viewLabels.class}`;
    const rows = records(project, 'class').map(({ id, name }) => {
      const cells = timetableCells(project, id, 'class');
      const hours = cells.reduce((sum, cell) => sum + cell.duration, 0);
      return { name, hours: `${hours}h`, days: String(new Set(cells.map((cell) => cell.day)).size) };
    });
    await savePdfDocument(title, () =>
      tableReportPdf(
        { schoolName: schoolNameOf(project), subtitle: headerSubtitle(project.info), title },
        [
          { key: 'name', label: 'Classe / groupe' },
          { key: 'hours', label: 'Heures programmées', align: 'right' },
          { key: 'days', label: 'Jours utilisés', align: 'right' },
        ],
        rows,
      ),
    );
  },
  /** The global overview's document, shown in its frame as the dialog shows it; answers its HTML. */
  async showPrintDocument(kind: EntityKind) {
    const project = await commandClient.getInstitution();
    const html = printDocumentHtml(
      `Aperçu global — ${viewLabels[kind]}`,
      project.time_grid,
      overviewPages(project, kind),
    );
    const holder = document.createElement('div');
    holder.style.cssText = 'position:fixed;inset:0;z-index:50;background:white';
    document.body.append(holder);
    createRoot(holder).render(
      createElement(PrintDocumentFrame, { html, title: 'Aperçu global des emplois du temps' }),
    );
    return html;
  },
  toasts: () => toastStore.getState().toasts.map(({ message, variant }) => ({ message, variant })),
};

export function exposeDocumentsForBrowserTests(): void {
  exposeForBrowserTests('documents', documents);
}
