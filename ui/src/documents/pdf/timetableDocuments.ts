// The timetable documents made from their data where they are laid out and drawn: in the PDF
// worker, which fits them with its own layouts, so no definition crosses from the page.
import type { Content, TDocumentDefinitions } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { generationDate } from '../format';
import { trimGridToUse } from '../gridRows';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import { documentHeaderPdf } from './documentHeaderPdf';
import {
  type BaseDefinition,
  fitSectionsToOnePage,
  fitSectionToOnePage,
  type LayOut,
  onNewPage,
} from './fitSections';
import { levelDocumentContent } from './levelDocument';
import { levelGridPdf } from './levelGridPdf';
import { pageFooter } from './pageFooter';
import { timetableGridPdf } from './timetableGridPdf';

/**
 * A timetable document as the page asks for it, in data only:
 * - `timetable`: one class, teacher or room timetable, fitted to one page;
 * - `level`: a level's classes side by side (the cells carry `className`);
 * - `timetables`: several timetables, each on its own page at the scale given (`fitTimetables`
 *   chooses them, shared out among workers).
 */
export type TimetableDocument =
  | { kind: 'timetable' | 'level'; header: DocumentHeader; grid: TimeGrid; cells: TimetableCell[] }
  | { kind: 'timetables'; grid: TimeGrid; pages: TimetablePage[]; scales: number[] };

/** A4 landscape pages with these margins, the footer dated today. */
function landscapePage(margins: [number, number, number, number]): BaseDefinition {
  return {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: margins,
    footer: pageFooter(generationDate()),
  };
}

const singleMargins: [number, number, number, number] = [16, 16, 16, 34];
const manyMargins: [number, number, number, number] = [24, 24, 24, 40];

/**
 * One timetable's head and grid at a scale, its grid trimmed to the periods in use; a level's
 * page (`levelClasses`) in its classes' columns.
 */
function timetableSection(
  header: DocumentHeader,
  grid: TimeGrid,
  cells: TimetableCell[],
  levelClasses?: string[],
) {
  const trimmed = trimGridToUse(grid, cells);
  return (scale: number): Content[] => [
    ...documentHeaderPdf(header, scale),
    levelClasses
      ? levelGridPdf(trimmed, cells, scale, levelClasses)
      : timetableGridPdf(trimmed, cells, scale),
  ];
}

/**
 * The scale each of several timetables is drawn at, on its own page: what the search as written
 * chooses for it alone. Each timetable's fit is independent of the others', so any share of the
 * pages can be fitted apart and the answers put together.
 */
export function fitTimetables(layOut: LayOut, grid: TimeGrid, pages: TimetablePage[]): Promise<number[]> {
  const sections = pages.map((page) => timetableSection(page.header, grid, page.cells, page.levelClasses));
  return fitSectionsToOnePage(
    layOut,
    pages.length,
    (index, scale) => sections[index](scale),
    landscapePage(manyMargins),
  );
}

/** The definition to draw: fitted here (one timetable, a level) or at the scales given. */
export async function timetableDefinition(
  layOut: LayOut,
  document: TimetableDocument,
): Promise<TDocumentDefinitions> {
  if (document.kind === 'timetables') {
    const base = landscapePage(manyMargins);
    const content = document.pages.flatMap((page, index) => {
      const nodes = timetableSection(
        page.header,
        document.grid,
        page.cells,
        page.levelClasses,
      )(document.scales[index]);
      return index === 0 ? nodes : onNewPage(nodes);
    });
    return { ...base, content };
  }
  const base = landscapePage(singleMargins);
  const { header, grid, cells } = document;
  if (document.kind === 'level') {
    return { ...base, content: await levelDocumentContent(layOut, header, grid, cells, base) };
  }
  const section = timetableSection(header, grid, cells);
  return { ...base, content: section(await fitSectionToOnePage(layOut, section, base)) };
}
