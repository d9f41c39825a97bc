// The timetable documents as the pages ask for them. Each is made, fitted and drawn in the PDF
// worker from its data (timetableDocuments.ts): the page's thread sends a few hundred cells and
// hands the finished file on.
import type { TimeGrid } from '../../lib/documentTypes';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import { inPdfBuildQueue } from './buildQueue';
import { createTimetablePdf, loadFittingEngines, type PdfBase64 } from './pdfModule';

/** One class, teacher or room timetable on one A4 landscape page. */
export function timetablePdf(
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
): Promise<PdfBase64> {
  return inPdfBuildQueue(() => createTimetablePdf({ kind: 'timetable', header, grid, cells }));
}

/**
 * A level's timetable (the cells carry `className`): its classes side by side, each course at its
 * own start and length, over as many A4 landscape pages as its classes need.
 */
export function levelTimetablePdf(
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
): Promise<PdfBase64> {
  return inPdfBuildQueue(() => createTimetablePdf({ kind: 'level', header, grid, cells }));
}

/**
 * The pages dealt out among `count` workers, the largest first to the least loaded (a page's load
 * is its cells), each share keeping the pages' order: their indexes.
 */
export function sharedOut(pages: readonly TimetablePage[], count: number): number[][] {
  const shares = Array.from({ length: count }, () => ({ load: 0, pages: [] as number[] }));
  const bySize = pages.map((_, index) => index).sort((a, b) => pages[b].cells.length - pages[a].cells.length);
  for (const index of bySize) {
    const least = shares.reduce((best, share) => (share.load < best.load ? share : best));
    least.load += pages[index].cells.length + 1;
    least.pages.push(index);
  }
  return shares.map((share) => share.pages.sort((a, b) => a - b)).filter((share) => share.length > 0);
}

/**
 * Several timetables in one document, each starting its own page and each fitted alone to one
 * page; the footer numbers the pages of the whole document. The fitting is shared among workers
 * (each timetable's is independent of the others'), then one worker draws the document.
 */
export function multiTimetablePdf(grid: TimeGrid, pages: TimetablePage[]): Promise<PdfBase64> {
  return inPdfBuildQueue(async () => {
    const engines = await loadFittingEngines();
    const shares = sharedOut(pages, engines.length);
    const fitted = await Promise.all(
      shares.map((share, at) =>
        engines[at].fitTimetables(
          grid,
          share.map((index) => pages[index]),
        ),
      ),
    );
    const scales = new Array<number>(pages.length);
    shares.forEach((share, at) => share.forEach((index, position) => (scales[index] = fitted[at][position])));
    return createTimetablePdf({ kind: 'timetables', grid, pages, scales });
  });
}
