// What the page and the PDF worker say to each other, and the worker's side of it.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import type { TimetablePage } from '../types';
import { type PackedDefinition, unpackDefinition } from './definitionTransfer';
import type { LayOut } from './fitSections';
import { pageCountTracker } from './pageFooter';
import type { Layout } from './pdfEngine';
import { fitTimetables, type TimetableDocument, timetableDefinition } from './timetableDocuments';

export type PdfPasses = { layouts: number; renders: number; layoutMs: number; renderMs: number };

/**
 * From the page: lay a document out or render it (its definition packed, as JSON text from
 * `packDefinitionText` or as it is), make a timetable document from its data and render it,
 * choose the scales of several timetables, or tell the counts of passes made so far.
 */
export type PdfJob =
  | { id: number; job: 'layout'; definition: PackedDefinition | string }
  | { id: number; job: 'render'; definition: PackedDefinition | string }
  | { id: number; job: 'timetable'; document: TimetableDocument }
  | { id: number; job: 'fit-timetables'; grid: TimeGrid; pages: TimetablePage[] }
  | { id: number; job: 'passes' };

/**
 * From the worker: the page being drawn (a render reports each page as its drawing starts), the
 * answer with the largest page count its footers saw (the page's `pageCountTracker` is raised to
 * it), or the failure's text. A render answers the PDF's Base64 text in a Blob, made here, so
 * that the page's thread hands it to the file's write without reading it.
 */
export type PdfReply =
  | { id: number; kind: 'progress'; page: number; pages: number }
  | { id: number; kind: 'done'; answer: unknown; trackedPages: number }
  | { id: number; kind: 'failed'; message: string };

/** What the worker runs jobs with: the PDF module (pdfEngine.ts). */
export interface PdfEngineModule {
  layOutPdf(definition: TDocumentDefinitions): Layout;
  renderPdfBase64(definition: TDocumentDefinitions, onProgress?: (share: number) => void): Promise<string>;
  pdfPasses: PdfPasses;
}

type Post = (reply: PdfReply) => void;

/**
 * Renders a document, reporting each page as its drawing starts; `pagesSeen` tells the page
 * count its footers saw (they are called while laying out, before any drawing).
 */
async function rendered(
  engine: PdfEngineModule,
  definition: TDocumentDefinitions,
  id: number,
  post: Post,
  pagesSeen: () => number,
) {
  let shown = 0;
  // pdfmake tells the share of the drawing done.
  const base64 = await engine.renderPdfBase64(definition, (share) => {
    const pages = pagesSeen();
    const page = Math.min(pages, Math.floor(share * pages) + 1);
    if (pages > 0 && page > shown) {
      shown = page;
      post({ id, kind: 'progress', page, pages });
    }
  });
  return new Blob([base64], { type: 'text/plain' });
}

async function answerOf(engine: PdfEngineModule, job: Exclude<PdfJob, { job: 'passes' }>, post: Post) {
  const layOut: LayOut = async (definition) => engine.layOutPdf(definition);
  if (job.job === 'fit-timetables') return fitTimetables(layOut, job.grid, job.pages);
  if (job.job === 'timetable') {
    const definition = await timetableDefinition(layOut, job.document);
    // The document's own footers count its pages, the fitting layouts' counts forgotten.
    pageCountTracker.pages = 0;
    return rendered(engine, definition, job.id, post, () => pageCountTracker.pages);
  }
  let pages = 0;
  const definition = unpackDefinition(job.definition, (count) => {
    pages = Math.max(pages, count);
  });
  if (job.job === 'layout') return engine.layOutPdf(definition);
  return rendered(engine, definition, job.id, post, () => pages);
}

/** Runs one job in the worker and posts its progress and its end. */
export async function runPdfJob(engine: PdfEngineModule, job: PdfJob, post: Post) {
  try {
    if (job.job === 'passes') {
      post({ id: job.id, kind: 'done', answer: { ...engine.pdfPasses }, trackedPages: 0 });
      return;
    }
    pageCountTracker.pages = 0;
    const answer = await answerOf(engine, job, post);
    post({ id: job.id, kind: 'done', answer, trackedPages: pageCountTracker.pages });
  } catch (failure) {
    post({
      id: job.id,
      kind: 'failed',
      message: failure instanceof Error ? failure.message : String(failure),
    });
  }
}
