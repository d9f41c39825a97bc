// What browser tests drive in place of the pages that will carry the documents (the record
// cards, the timetable page's overview and statistics, the level overview): each entry saves or
// shows a document exactly as its page does, through the export kit.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';

import { loadPdfEngine, startFittingEngines } from '../documents/pdf/pdfModule';
import { levelTimetablePdf, multiTimetablePdf, timetablePdf } from '../documents/pdf/timetablePdf';
import { tableReportPdf } from '../documents/pdf/tableReportPdf';
import { fittedPrintDocumentHtml } from '../documents/print/fitPrintDocument';
import { picturesDrawnOffThePage } from '../documents/print/pagePictures';
import { printHtmlDocument, printPdfDocument } from '../documents/print/printDocument';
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
import type { PdfBase64 } from '../documents/pdf/pdfModule';
import { commandClient } from '../lib/commandClient';
import type { Institution } from '../lib/documentTypes';
import { projectStore } from '../lib/projectStore';
import { exposeForBrowserTests } from '../lib/host/testHook';
import { toastStore } from '../lib/toastStore';
import { rejectionText } from '../lib/transports/transport';
import { exportCalendar } from '../invigilation/documents/planDocuments';
import { listedRecords, recordAggregates } from '../timetable/pageViews';
import { overviewPages as overviewPagesOf } from '../timetable/statistics/overviewPages';
import { summaryTable } from '../timetable/statistics/statisticsTables';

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
  /** « Imprimer » of the classes' statistics « Synthèse »: its PDF's pages printed as pictures. */
  printStatisticsSummary: () => printPdfDocument(summaryTitle, () => statisticsSummaryPdf(current())),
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

const summaryTitle = `Statistiques de l'emploi du temps — ${viewLabels.class}`;

/** The « Synthèse » of the classes' statistics, as its dialog builds it. */
function statisticsSummaryPdf(project: Institution): Promise<PdfBase64> {
  const classes = listedRecords(project, 'class');
  const table = summaryTable(project, 'class', classes, recordAggregates(project, 'class', classes));
  return tableReportPdf(
    { schoolName: schoolNameOf(project), subtitle: headerSubtitle(project.info), personLine: null, title: summaryTitle },
    table.columns,
    table.rows,
  );
}

/** The saved session, once the root has loaded it. */
function loadedProject(): Promise<Institution> {
  return new Promise((resolve) => {
    const loaded = projectStore.getState().institution;
    if (loaded) return resolve(loaded);
    const stop = projectStore.subscribe((state) => {
      if (state.institution) {
        stop();
        resolve(state.institution);
      }
    });
  });
}

/**
 * What the window's print test prints, in order: each place that offers « Imprimer », through
 * the functions its page calls (the print document of a timetable or of « Aperçu global », or
 * a PDF-only document drawn as pictures).
 */
function printChecks(project: Institution, built: { pages: number }): { name: string; print: () => Promise<void> }[] {
  // A PDF-only document's own page count, which the printed sheets must match.
  const printPdf = (name: string, producer: () => Promise<PdfBase64>) =>
    printPdfDocument(name, async () => {
      const pdf = await producer();
      built.pages = atob(await pdf.text()).match(/\/Type \/Page\b(?!s)/g)?.length ?? 0;
      return pdf;
    });
  const overview = (view: 'class' | 'teacher' | 'level', label: string) => () =>
    printHtmlDocument(
      fittedPrintDocumentHtml(
        `Aperçu global — ${label}`,
        project.time_grid,
        overviewPagesOf(project, view, listedRecords(project, view)),
      ),
    );
  const firstClass = records(project, 'class')[0];
  const firstLevel = project.student_sets.find((set) => set.level === 'Year');
  return [
    { name: 'class', print: () => printTimetable(project, firstClass?.id ?? '', 'class', firstClass?.name ?? '') },
    {
      name: 'level',
      print: () =>
        printPdf(`emploi-du-temps-${firstLevel?.name ?? ''}`, () =>
          levelTimetablePdf(
            {
              schoolName: schoolNameOf(project),
              subtitle: headerSubtitle(project.info),
              title: `Emploi du temps — ${firstLevel?.name ?? ''}`,
            },
            project.time_grid,
            levelCells(project, firstLevel?.id ?? ''),
          ),
        ),
    },
    { name: 'overview-class', print: overview('class', viewLabels.class) },
    { name: 'overview-teacher', print: overview('teacher', viewLabels.teacher) },
    { name: 'overview-level', print: overview('level', 'Niveaux') },
    { name: 'statistics', print: () => printPdf(summaryTitle, () => statisticsSummaryPdf(project)) },
    {
      name: 'invigilation',
      print: () =>
        exportCalendar(
          { project, periodId: project.evaluation_periods[0]?.id ?? null, sessions: project.surveillance_sessions, assignments: [] },
          printPdf,
        ),
    },
  ];
}

/**
 * The window test opens the interface with "check-print=FOLDER" in its address: each document
 * of `printChecks` is printed in turn through the window's print dialog, which the test answers;
 * once a print has ended, FOLDER/printed-NAME.txt says so: the error notifications of the print
 * if there were any, the pages of the PDF a PDF-only document was built as, and whether its pages
 * were drawn in the worker (the engine has what it needs there) rather than on the page's thread.
 */
async function checkPrintInWindow(folder: string): Promise<void> {
  const project = await loadedProject();
  const built = { pages: 0 };
  for (const { name, print } of printChecks(project, built)) {
    built.pages = 0;
    const before = new Set(toastStore.getState().toasts.map((toast) => toast.id));
    await print();
    const failures = toastStore
      .getState()
      .toasts.filter((toast) => !before.has(toast.id) && toast.variant === 'error')
      .map((toast) => toast.message);
    await commandClient.exportTextFile(
      `${folder}/printed-${name}.txt`,
      JSON.stringify({ failures, pages: built.pages, drawnOffThePage: await picturesDrawnOffThePage() }),
    );
  }
}

export function exposeDocumentsForBrowserTests(): void {
  exposeForBrowserTests('documents', documents);
  const query = new URLSearchParams(window.location.search);
  const pdfCheck = query.get('check-pdf');
  if (pdfCheck) void checkPdfInWindow(pdfCheck);
  const printCheck = query.get('check-print');
  if (printCheck) void checkPrintInWindow(printCheck);
}
