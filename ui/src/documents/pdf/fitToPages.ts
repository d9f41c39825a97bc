import type { TDocumentDefinitions } from 'pdfmake/interfaces';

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
    await engine.layOutPdf(build(scale));
    if (pageCountTracker.pages <= mostPages) return scale;
  }
  return scales.at(-1) ?? 1;
}
