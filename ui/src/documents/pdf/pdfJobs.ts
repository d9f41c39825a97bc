// What the page and the PDF worker say to each other, and the worker's side of it.
import { type PackedDefinition, unpackDefinition } from './definitionTransfer';
import { pageCountTracker } from './pageFooter';

export type PdfPasses = { layouts: number; renders: number; layoutMs: number; renderMs: number };

/**
 * From the page: lay a document out, render it, or tell the counts of passes made so far. The
 * definition comes packed, as JSON text (`packDefinitionText`) or as it is.
 */
export type PdfJob =
  | { id: number; job: 'layout'; definition: PackedDefinition | string }
  | { id: number; job: 'render'; definition: PackedDefinition | string }
  | { id: number; job: 'passes' };

/**
 * From the worker: the page being drawn (a render reports each page as its drawing starts), the
 * answer with the largest page count its footers saw (the page's `pageCountTracker` is raised to
 * it), or the failure's text.
 */
export type PdfReply =
  | { id: number; kind: 'progress'; page: number; pages: number }
  | { id: number; kind: 'done'; answer: unknown; trackedPages: number }
  | { id: number; kind: 'failed'; message: string };

/** What the worker runs jobs with: the PDF module (pdfEngine.ts). */
export interface PdfEngineModule {
  layOutPdf(definition: ReturnType<typeof unpackDefinition>): unknown;
  renderPdfBase64(
    definition: ReturnType<typeof unpackDefinition>,
    onProgress?: (share: number) => void,
  ): Promise<string>;
  pdfPasses: PdfPasses;
}

/** Runs one job in the worker and posts its progress and its end. */
export async function runPdfJob(engine: PdfEngineModule, job: PdfJob, post: (reply: PdfReply) => void) {
  try {
    if (job.job === 'passes') {
      post({ id: job.id, kind: 'done', answer: { ...engine.pdfPasses }, trackedPages: 0 });
      return;
    }
    pageCountTracker.pages = 0;
    let pages = 0;
    const definition = unpackDefinition(job.definition, (count) => {
      pages = Math.max(pages, count);
    });
    let answer: unknown;
    if (job.job === 'layout') {
      answer = engine.layOutPdf(definition);
    } else {
      let shown = 0;
      // pdfmake tells the share of the drawing done; the footers (called while laying out,
      // before any drawing) told the page count.
      answer = await engine.renderPdfBase64(definition, (share) => {
        const page = Math.min(pages, Math.floor(share * pages) + 1);
        if (pages > 0 && page > shown) {
          shown = page;
          post({ id: job.id, kind: 'progress', page, pages });
        }
      });
    }
    post({ id: job.id, kind: 'done', answer, trackedPages: pageCountTracker.pages });
  } catch (failure) {
    post({
      id: job.id,
      kind: 'failed',
      message: failure instanceof Error ? failure.message : String(failure),
    });
  }
}
