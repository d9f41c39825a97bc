import type { Content, TDocumentDefinitions } from 'pdfmake/interfaces';

import { fitScales } from '../constants';
import { pageCountTracker } from './pageFooter';
import { loadPdfEngine } from './pdfModule';

/**
 * The first scale, in list order, whose document takes at most `mostPages` pages, as counted by
 * the `pageFooter` of the definition that `build` answers; the last scale when none does. Each
 * try lays the whole document out (drawing its pages and finishing the file would change no
 * page count). Run it inside `inPdfBuildQueue`.
 */
export async function fitToPages(
  build: (scale: number) => TDocumentDefinitions,
  mostPages = 1,
  scales: readonly number[] = fitScales,
): Promise<number> {
  const engine = await loadPdfEngine();
  for (const scale of scales) {
    pageCountTracker.pages = 0;
    engine.layOutPdf(build(scale));
    if (pageCountTracker.pages <= mostPages) return scale;
  }
  return scales.at(-1) ?? 1;
}

/** A definition without its content, which the sections fill. */
export type BaseDefinition = Omit<TDocumentDefinitions, 'content'>;

/** The nodes of a section with its first node starting a new page. */
export function onNewPage(nodes: Content[]): Content[] {
  if (nodes.length === 0) return nodes;
  return [{ ...(nodes[0] as object), pageBreak: 'before' } as Content, ...nodes.slice(1)];
}

/**
 * For each section, the scale `fitToPages` would choose for the base definition holding only
 * that section (one page): the first of `scales` at which it fits one page, the last when none
 * does. One try lays out every section not yet fitted, each starting a page, and reads on which
 * page each begins, so a section's page count is the distance to the next one; a section alone
 * lays out exactly as it does there, since nothing of the others reaches its pages.
 */
export async function fitSectionsToOnePage(
  count: number,
  sectionAt: (index: number, scale: number) => Content[],
  base: BaseDefinition,
  scales: readonly number[] = fitScales,
): Promise<number[]> {
  const engine = await loadPdfEngine();
  const chosen = Array.from({ length: count }, () => scales.at(-1) ?? 1);
  let pending = Array.from({ length: count }, (_, index) => index);
  for (const scale of scales) {
    if (pending.length === 0) break;
    const firstPages = new Array<number>(pending.length).fill(0);
    const content: Content[] = pending.map((section, position) => {
      const nodes = sectionAt(section, scale);
      return { stack: position === 0 ? nodes : onNewPage(nodes), id: `section-${position}` };
    });
    const pages = engine.layOutPdf({ ...base, content }, (node) => {
      const position = /^section-(\d+)$/.exec(node.id ?? '');
      if (position) firstPages[Number(position[1])] = node.startPosition.pageNumber;
    });
    const unfitted: number[] = [];
    pending.forEach((section, position) => {
      const next = position + 1 < pending.length ? firstPages[position + 1] : pages + 1;
      if (next - firstPages[position] <= 1) chosen[section] = scale;
      else unfitted.push(section);
    });
    pending = unfitted;
  }
  return chosen;
}
