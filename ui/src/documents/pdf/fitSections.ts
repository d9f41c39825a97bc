import type { Content, TDocumentDefinitions } from 'pdfmake/interfaces';

import { fitScales } from '../constants';
import type { Layout } from './pdfEngine';

/**
 * Lays a document out (drawing nothing) and answers its page count and where each node with an
 * `id` begins: the PDF worker's `layOutPdf`, from wherever the fitting runs.
 */
export type LayOut = (definition: TDocumentDefinitions) => Promise<Layout>;

/** A definition without its content, which the sections fill. */
export type BaseDefinition = Omit<TDocumentDefinitions, 'content'>;

/** The nodes of a section with its first node starting a new page. */
export function onNewPage(nodes: Content[]): Content[] {
  if (nodes.length === 0) return nodes;
  return [{ ...(nodes[0] as object), pageBreak: 'before' } as Content, ...nodes.slice(1)];
}

/**
 * Lays sections out in one document, each starting a page, and answers how many pages each takes:
 * the distance from the page where it begins, read back from the layout, to where the next one
 * does. A section lays out there exactly as in a document of its own (nothing of the others
 * reaches its pages), while the fonts are made ready once for all of them instead of once per
 * document, which costs more than laying out a page.
 */
export async function sectionPageCounts(
  layOut: LayOut,
  sections: Content[][],
  base: BaseDefinition,
): Promise<number[]> {
  const content: Content[] = sections.map((nodes, position) => ({
    stack: position === 0 ? nodes : onNewPage(nodes),
    id: `section-${position}`,
  }));
  const { pages, startPages } = await layOut({ ...base, content });
  const firstPages = sections.map((_, position) => startPages[`section-${position}`] ?? 0);
  return firstPages.map((first, position) => (firstPages[position + 1] ?? pages + 1) - first);
}

/**
 * The scale `fitToPages` (fitToPages.ts) would choose for the base definition holding the section at each scale
 * (one page): the first of `scales` at which it fits one page, the last when none does. Every
 * scale is laid out in one document.
 */
export async function fitSectionToOnePage(
  layOut: LayOut,
  sectionAt: (scale: number) => Content[],
  base: BaseDefinition,
  scales: readonly number[] = fitScales,
): Promise<number> {
  const counts = await sectionPageCounts(layOut, scales.map(sectionAt), base);
  const first = counts.findIndex((pages) => pages <= 1);
  return first < 0 ? (scales.at(-1) ?? 1) : scales[first];
}

/**
 * For each of several sections, what `fitSectionToOnePage` chooses for it alone. One document per
 * scale lays out every section not yet fitted, so a section fitting early is not laid out again.
 */
export async function fitSectionsToOnePage(
  layOut: LayOut,
  count: number,
  sectionAt: (index: number, scale: number) => Content[],
  base: BaseDefinition,
  scales: readonly number[] = fitScales,
): Promise<number[]> {
  const chosen = Array.from({ length: count }, () => scales.at(-1) ?? 1);
  let pending = Array.from({ length: count }, (_, index) => index);
  for (const scale of scales) {
    if (pending.length === 0) break;
    const counts = await sectionPageCounts(
      layOut,
      pending.map((section) => sectionAt(section, scale)),
      base,
    );
    const unfitted: number[] = [];
    pending.forEach((section, position) => {
      if (counts[position] <= 1) chosen[section] = scale;
      else unfitted.push(section);
    });
    pending = unfitted;
  }
  return chosen;
}
