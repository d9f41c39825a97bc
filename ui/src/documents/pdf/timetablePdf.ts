import type { Content, ContentTable } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { generationDate } from '../format';
import { trimGridToUse } from '../gridRows';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import { inPdfBuildQueue } from './buildQueue';
import { documentHeaderPdf } from './documentHeaderPdf';
import { type BaseDefinition, fitSectionsToOnePage, fitSectionToOnePage, onNewPage } from './fitToPages';
import { levelDocumentContent } from './levelDocument';
import { pageFooter } from './pageFooter';
import { createPdfBase64 } from './pdfModule';
import { timetableGridPdf } from './timetableGridPdf';

/** A4 landscape pages with these margins, the footer dated today. */
function landscapePage(margins: [number, number, number, number]): BaseDefinition {
  return {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: margins,
    footer: pageFooter(generationDate()),
  };
}

type GridDrawing = (grid: TimeGrid, cells: readonly TimetableCell[], scale: number) => ContentTable;

/**
 * One timetable, head and grid, shrunk until it fits one A4 landscape page: the scale the fitting
 * search chooses for it, every scale laid out in one document.
 */
function singleTimetable(
  drawGrid: GridDrawing,
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
) {
  return inPdfBuildQueue(async () => {
    const base = landscapePage([16, 16, 16, 34]);
    const trimmed = trimGridToUse(grid, cells);
    const section = (scale: number): Content[] => [
      ...documentHeaderPdf(header, scale),
      drawGrid(trimmed, cells, scale),
    ];
    return createPdfBase64({ ...base, content: section(await fitSectionToOnePage(section, base)) });
  });
}

/** One class, teacher or room timetable on one A4 landscape page; answers Base64 text. */
export function timetablePdf(
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
): Promise<string> {
  return singleTimetable(timetableGridPdf, header, grid, cells);
}

/**
 * A level's timetable (the cells carry `className`): its classes side by side, each course at its
 * own start and length, over as many A4 landscape pages as its classes need.
 */
export function levelTimetablePdf(
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
): Promise<string> {
  return inPdfBuildQueue(async () => {
    const base = landscapePage([16, 16, 16, 34]);
    return createPdfBase64({ ...base, content: await levelDocumentContent(header, grid, cells, base) });
  });
}

/**
 * Several timetables in one document, each starting its own page and each fitted alone to one
 * page; the footer numbers the pages of the whole document.
 */
export function multiTimetablePdf(grid: TimeGrid, pages: TimetablePage[]): Promise<string> {
  return inPdfBuildQueue(async () => {
    const base = landscapePage([24, 24, 24, 40]);
    const trimmed = pages.map((page) => trimGridToUse(grid, page.cells));
    const section = (index: number, scale: number): Content[] => [
      ...documentHeaderPdf(pages[index].header, scale),
      timetableGridPdf(trimmed[index], pages[index].cells, scale),
    ];
    const scales = await fitSectionsToOnePage(pages.length, section, base);
    const content = pages.flatMap((_, index) => {
      const nodes = section(index, scales[index]);
      return index === 0 ? nodes : onNewPage(nodes);
    });
    return createPdfBase64({ ...base, content });
  });
}
