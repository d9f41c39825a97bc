import type { Content } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { trimGridToUse } from '../gridRows';
import { levelLanes } from '../timetable/levelLanes';
import type { DocumentHeader, TimetableCell } from '../types';
import { documentHeaderPdf } from './documentHeaderPdf';
import { type BaseDefinition, type LayOut, onNewPage, sectionPageCounts } from './fitSections';
import { lanePadding, levelGridPdf, levelType } from './levelGridPdf';

/** At most this many classes side by side on one page. */
const mostClassesPerPage = 8;

/** The width of an A4 landscape page, in points. */
const a4LandscapeWidth = 841.89;

/**
 * A rough width of a text in Roboto, in points: enough to tell whether a word keeps to its lane
 * (pdfmake cuts a word that does not, letter by letter).
 */
export function estimatedWidth(text: string, size: number, bold = false): number {
  let ems = 0;
  for (const letter of text) {
    if (/[A-ZÀ-Ý]/.test(letter)) ems += 0.66;
    else if (/[0-9]/.test(letter)) ems += 0.56;
    else if (/[il.,;:'’|!]/.test(letter)) ems += 0.25;
    else if (/[mwMW]/.test(letter)) ems += 0.85;
    else ems += 0.5;
  }
  return ems * size * (bold ? 1.05 : 1);
}

/** The words of a text where pdfmake may break a line: at blanks and after hyphens. */
function words(text: string): string[] {
  return text.split(/\s+|(?<=-)/).filter((word) => word !== '');
}

/** The widest word of any course, as drawn in a lane. */
function widestWord(cells: readonly TimetableCell[]): number {
  let widest = 0;
  const measure = (text: string | null | undefined, size: number, bold = false) => {
    for (const word of words(text ?? '')) widest = Math.max(widest, estimatedWidth(word, size, bold));
  };
  for (const cell of cells) {
    measure(cell.title, levelType.title, true);
    measure(cell.subtitle, levelType.subtitle);
    measure(cell.room, levelType.room);
    measure(cell.className, levelType.className, true);
  }
  return widest;
}

/** How many lanes a day may hold on the page while the widest word keeps to its lane. */
function lanesPerDay(grid: TimeGrid, cells: readonly TimetableCell[], margins: number): number {
  const label = Math.max(
    0,
    ...grid.periods.map((period) => estimatedWidth(period.label, levelType.label, true)),
  );
  const week = a4LandscapeWidth - margins - label - 2 * lanePadding.across;
  const needed = widestWord(cells) + 2 * lanePadding.across + 1;
  return Math.max(1, Math.floor(week / (Math.max(1, grid.days.length) * needed)));
}

/** The classes in `order` cut into pages of at most `perPage` lanes, as even as can be. */
function pagesOf(order: readonly { name: string; lanes: number }[], perPage: number): string[][] {
  const total = order.reduce((sum, entry) => sum + entry.lanes, 0);
  const target = Math.ceil(total / Math.ceil(total / perPage));
  const pages: string[][] = [];
  let filled = Infinity;
  for (const { name, lanes } of order) {
    if (filled + lanes > target) {
      pages.push([]);
      filled = 0;
    }
    pages[pages.length - 1].push(name);
    filled += lanes;
  }
  return pages;
}

/** A level's classes in lane order, each with the lanes it takes (two for a class with a clash). */
function classLanes(cells: readonly TimetableCell[], classNames: readonly string[]) {
  const order: { name: string; lanes: number }[] = [];
  for (const lane of levelLanes(cells, classNames).lanes) {
    const last = order.at(-1);
    if (last?.name === lane.className) last.lanes += 1;
    else order.push({ name: lane.className, lanes: 1 });
  }
  return order;
}

/** The left and right margins of a level's own document, in points. */
const levelMargins = 32;

/**
 * A level's classes cut into the groups that one A4 landscape page holds side by side at the
 * level grid's own type, as the level's own document cuts them at first: as many classes a page
 * as keep the widest word of a course whole in its lane (at most eight), the pages as even as can
 * be. The overview of the levels cuts them so, and its pages are those of each level's document.
 */
export function levelClassPages(
  grid: TimeGrid,
  cells: readonly TimetableCell[],
  classNames: readonly string[],
  margins = levelMargins,
): string[][] {
  const order = classLanes(cells, classNames);
  if (order.length === 0) return [[]];
  return pagesOf(order, Math.min(mostClassesPerPage, lanesPerDay(grid, cells, margins)));
}

/**
 * The content of a level's document: its classes side by side on A4 landscape pages, as many on a
 * page as keep every word to its lane and the page to one sheet, at the level grid's own type.
 * A level that does not hold on one page is cut by classes, each page with its head naming them,
 * never printed smaller.
 */
export async function levelDocumentContent(
  layOut: LayOut,
  header: DocumentHeader,
  grid: TimeGrid,
  cells: readonly TimetableCell[],
  base: BaseDefinition,
): Promise<Content[]> {
  const [left, , right] = Array.isArray(base.pageMargins) ? base.pageMargins : [16, 0, 16];
  const margins = (left ?? 16) + (right ?? 16);
  const order = classLanes(cells, []);
  const sectionsFor = (pages: string[][]) =>
    pages.map((names) => {
      const own = cells.filter((cell) => names.includes(cell.className ?? ''));
      const title = pages.length > 1 ? `${header.title} — ${names.join(', ')}` : header.title;
      return [...documentHeaderPdf({ ...header, title }, 1), levelGridPdf(trimGridToUse(grid, own), own, 1)];
    });
  let perPage = Math.min(mostClassesPerPage, lanesPerDay(grid, cells, margins));
  let pages = order.length === 0 ? [[]] : pagesOf(order, perPage);
  // Fewer classes a page until each page holds on one sheet; a layout changes the nodes it is
  // given, so the content is made anew for the document itself.
  while (perPage > 1 && order.length > 1) {
    const counts = await sectionPageCounts(layOut, sectionsFor(pages), base);
    if (counts.every((count) => count <= 1)) break;
    perPage -= 1;
    pages = pagesOf(order, perPage);
  }
  return sectionsFor(pages).flatMap((nodes, index) => (index === 0 ? nodes : onNewPage(nodes)));
}
