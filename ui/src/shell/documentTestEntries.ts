// What browser tests drive in place of the pages that will carry the documents (the record
// cards, the timetable page's overview and statistics, the level overview): each entry saves or
// shows a document exactly as its page does, through the export kit.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';

import { loadPdfEngine, startFittingEngines } from '../documents/pdf/pdfModule';
import { levelTimetablePdf, multiTimetablePdf, timetablePdf } from '../documents/pdf/timetablePdf';
import { tableReportPdf } from '../documents/pdf/tableReportPdf';
import { fittedPrintDocumentHtml } from '../documents/print/fitPrintDocument';
import { PrintDocumentFrame } from '../documents/PrintDocumentFrame';
import { savePdfDocument } from '../documents/saveDocument';
import {
  exportTimetablePdf,
  exportTimetableWord,
  printTimetable,
} from '../documents/timetable/exportTimetable';
import { headerSubtitle } from '../documents/timetable/headerSubtitle';
import { levelCells } from '../documents/timetable/levelCells';
import { type EntityKind, timetableCells } from '../documents/timetable/timetableCells';
import { schoolNameOf, timetableHeader } from '../documents/timetable/timetableHeader';
import type { TimetablePage } from '../documents/types';
import { commandClient } from '../lib/commandClient';
import type { Institution } from '../lib/documentTypes';
import { projectStore } from '../lib/projectStore';
import { exposeForBrowserTests } from '../lib/host/testHook';
import { toastStore } from '../lib/toastStore';
import { rejectionText } from '../lib/transports/transport';

/** The project the pages read: the store's, as the test last loaded it with `reload`. */
function current(): Institution {
  const project = projectStore.getState().institution;
  if (!project) throw new Error('no project loaded');
  return project;
}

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

/** One page per record of the view, or of those listed (as the page's search narrows the list). */
function overviewPages(project: Institution, kind: EntityKind, ids?: string[]): TimetablePage[] {
  const listed = records(project, kind).filter((record) => !ids || ids.includes(record.id));
  return listed.map(({ id, name }) => {
    const cells = timetableCells(project, id, kind);
    return { header: timetableHeader(project, id, kind, name, cells), cells };
  });
}

const documents = {
  /** Takes the backend's project into the store, as the pages see it after a command. */
  async reload() {
    projectStore.getState().setInstitution(await commandClient.getInstitution(), { fromGeneration: true });
  },
  /** The PDF button of a class or teacher card. */
  async timetablePdf(kind: EntityKind, id: string) {
    const project = current();
    await exportTimetablePdf(project, id, kind, nameOf(project, kind, id));
  },
  /** The Word button of a class or teacher card. */
  async timetableWord(kind: EntityKind, id: string) {
    const project = current();
    await exportTimetableWord(project, id, kind, nameOf(project, kind, id));
  },
  /** The export button of a level's overview. */
  async levelPdf(levelId: string) {
    const project = current();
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
  async overviewPdf(kind: EntityKind, ids?: string[]) {
    const project = current();
    await savePdfDocument(`Apercu global - ${viewLabels[kind]}`, () =>
      multiTimetablePdf(project.time_grid, overviewPages(project, kind, ids)),
    );
  },
  /** The export button of the statistics' summary table (classes: weekly hours and days used). */
  async statisticsPdf() {
    const project = current();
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
    const project = current();
    const html = fittedPrintDocumentHtml(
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
  /** Layouts and whole renders made so far (the PDF module loads if it has not). */
  passes: async () => (await loadPdfEngine()).passes(),
};

/**
 * The window test opens the interface with "check-pdf=PATH" in its address: PDFs are built in
 * the window's own web view, under its content-security policy: one timetable, written to PATH,
 * then three in one document (fitted by several workers) written to PATH.overview.pdf (or, when
 * either fails, the failure to PATH.error).
 */
async function checkPdfInWindow(path: string): Promise<void> {
  try {
    const project = await commandClient.getInstitution();
    const cells = timetableCells(project, '', 'class');
    const header = timetableHeader(project, '', 'class', 'Contrôle « PDF »', cells);
    await commandClient.exportBinaryFile(path, await timetablePdf(header, project.time_grid, cells));
    // Every fitting worker loaded first, so that the document is fitted by several.
    await startFittingEngines();
    const pages = ['A', 'B', 'C'].map((name) => ({
      header: { ...header, title: `Contrôle ${name}` },
      cells,
    }));
    await commandClient.exportBinaryFile(
      `${path}.overview.pdf`,
      await multiTimetablePdf(project.time_grid, pages),
    );
  } catch (failure) {
    await commandClient.exportTextFile(`${path}.error`, rejectionText(failure));
  }
}

/**
 * The window test opens the interface with "check-print=CLASS" in its address: the class's
 * « Imprimer » runs in the window, whose print settings (given by the test) print to a file.
 */
async function checkPrintInWindow(className: string): Promise<void> {
  // The saved session, once the root has loaded it.
  const project = await new Promise<Institution>((resolve) => {
    const loaded = projectStore.getState().institution;
    if (loaded) return resolve(loaded);
    const stop = projectStore.subscribe((state) => {
      if (state.institution) {
        stop();
        resolve(state.institution);
      }
    });
  });
  const found = project.student_sets.find((set) => set.name === className);
  await printTimetable(project, found?.id ?? '', 'class', className);
}

export function exposeDocumentsForBrowserTests(): void {
  exposeForBrowserTests('documents', documents);
  const query = new URLSearchParams(window.location.search);
  const pdfCheck = query.get('check-pdf');
  if (pdfCheck) void checkPdfInWindow(pdfCheck);
  const printCheck = query.get('check-print');
  if (printCheck) void checkPrintInWindow(printCheck);
}
