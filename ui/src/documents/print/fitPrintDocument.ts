import type { TimeGrid } from '../../lib/documentTypes';
import { fitScales } from '../constants';
import { printedPageHeightMm } from '../html/documentStyles';
import { printDocumentHtml } from '../html/wordDocument';
import type { TimetablePage } from '../types';

const pixelsPerMm = 96 / 25.4;

/** The width a print document is laid out at: A4 landscape less its margins of 12 mm. */
const printedWidthMm = 297 - 2 * 12;

/**
 * For each of `count` timetables, the first of `fitScales` at which it holds in `room` (the last
 * when none does), as `measure` answers the heights of those not yet fitted at a scale. Every
 * scale is measured for all the timetables still open at once.
 */
export function chooseScales(
  count: number,
  room: number,
  measure: (scale: number, indexes: readonly number[]) => number[],
): number[] {
  const chosen = new Array<number>(count).fill(fitScales.at(-1) ?? 1);
  let open = Array.from({ length: count }, (_, index) => index);
  for (const scale of fitScales) {
    if (open.length === 0) break;
    const heights = measure(scale, open);
    open = open.filter((index, at) => {
      if (heights[at] > room) return true;
      chosen[index] = scale;
      return false;
    });
  }
  return chosen;
}

/** What the page's own media rules change for print: no body margin. */
const asPrinted = '<style>body { margin: 0; }</style>';

/**
 * Lays the document out in a hidden frame as wide as the printed page and answers a function
 * that measures its sections at a scale. A frame that lays nothing out (no layout engine) gives
 * heights of 0: everything then holds at scale 1.
 */
function measuringFrame(html: string): {
  measure: (scale: number, indexes: readonly number[]) => number[];
  close: () => void;
} {
  const frame = document.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-same-origin');
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.style.cssText =
    `position:fixed;left:0;top:0;width:${printedWidthMm}mm;height:400px;border:0;` +
    'visibility:hidden;pointer-events:none';
  document.body.append(frame);
  const close = () => frame.remove();
  const page = frame.contentDocument;
  if (!page) return { measure: (_, indexes) => indexes.map(() => 0), close };
  const headEnd = html.indexOf('</head>');
  page.open();
  page.write(headEnd < 0 ? html : `${html.slice(0, headEnd)}${asPrinted}${html.slice(headEnd)}`);
  page.close();
  const sections = [...page.querySelectorAll<HTMLElement>('body > section')];
  return {
    measure: (scale, indexes) => {
      for (const index of indexes) {
        const fit = sections[index]?.querySelector<HTMLElement>('.doc-fit');
        if (fit) fit.style.zoom = String(scale);
      }
      return indexes.map((index) => sections[index]?.getBoundingClientRect().height ?? 0);
    },
    close,
  };
}

/**
 * The print document (`printDocumentHtml`) with each timetable shrunk, as its PDF is, through the
 * scales 1, 0.9, … 0.5 until its head, grid and footer hold on one A4 landscape page: laid out
 * once in a hidden frame of the printed width, then each scale measured for the timetables that
 * do not hold yet. One that never holds is printed at 0.5 over as many pages as it needs.
 */
export function fittedPrintDocumentHtml(
  title: string,
  grid: TimeGrid,
  pages: readonly TimetablePage[],
): string {
  const plain = printDocumentHtml(title, grid, pages);
  if (typeof document === 'undefined' || pages.length === 0) return plain;
  const frame = measuringFrame(plain);
  try {
    const scales = chooseScales(pages.length, printedPageHeightMm * pixelsPerMm, frame.measure);
    return scales.every((scale) => scale === 1) ? plain : printDocumentHtml(title, grid, pages, scales);
  } finally {
    frame.close();
  }
}
