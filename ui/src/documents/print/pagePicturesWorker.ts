// The worker that draws a PDF's pages as pictures for printing: pdf.js reads the file and draws
// each page on an offscreen canvas here, and the picture is encoded here too, so the page's
// thread only lays the finished pictures out.
import { getDocument, type PDFPageProxy, VerbosityLevel } from 'pdfjs-dist';
import * as reader from 'pdfjs-dist/build/pdf.worker.min.mjs';

import {
  drawEveryPage,
  pdfBytes,
  type PicturesJob,
  type PicturesReply,
  pictureScale,
} from './pagePicturesJobs';

// pdf.js reads the file in this same thread (its handler found here, no worker of its own): the
// reading is a small part of the drawing, and this thread is already off the page's.
(globalThis as { pdfjsWorker?: unknown }).pdfjsWorker = reader;

type Canvas = { canvas: OffscreenCanvas | null; context: OffscreenCanvasRenderingContext2D | null };

/** pdf.js's canvases, offscreen: the worker has no document to make them in. */
class OffscreenCanvasFactory {
  create(width: number, height: number): Canvas {
    const canvas = new OffscreenCanvas(width, height);
    return { canvas, context: canvas.getContext('2d', { willReadFrequently: true }) };
  }
  reset(target: Canvas, width: number, height: number): void {
    if (!target.canvas) throw new Error('canvas manquant');
    target.canvas.width = width;
    target.canvas.height = height;
  }
  destroy(target: Canvas): void {
    if (target.canvas) target.canvas.width = target.canvas.height = 0;
    target.canvas = null;
    target.context = null;
  }
  getNoAlphaContext(canvas: OffscreenCanvas): OffscreenCanvasRenderingContext2D | null {
    return canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  }
}

/** No SVG filters without a document: the documents printed here use none. */
class NoFilterFactory {
  addFilter = () => 'none';
  addHCMFilter = () => 'none';
  addAlphaFilter = () => 'none';
  addLuminosityFilter = () => 'none';
  addKnockoutFilter = () => 'none';
  addHighlightHCMFilter = () => 'none';
  addSelectionHCMFilter = () => 'none';
  addSelectionFilter = () => 'none';
  createSelectionStyle = () => null;
  destroy = () => {};
}

const worker = self as unknown as {
  postMessage(reply: PicturesReply): void;
  onmessage: ((event: MessageEvent<PicturesJob>) => void) | null;
};

/** One page drawn and encoded as a PNG picture, here on an offscreen canvas. */
async function pictureOf(page: PDFPageProxy): Promise<Blob> {
  const viewport = page.getViewport({ scale: pictureScale });
  const canvas = new OffscreenCanvas(Math.ceil(viewport.width), Math.ceil(viewport.height));
  await page.render({ canvas: canvas as unknown as HTMLCanvasElement, viewport, intent: 'print' }).promise;
  const picture = await canvas.convertToBlob({ type: 'image/png' });
  canvas.width = canvas.height = 0;
  return picture;
}

async function draw({ id, pdf }: PicturesJob): Promise<void> {
  const loading = getDocument({
    data: pdfBytes(await pdf.text()),
    // Glyphs are drawn as paths: no font needs loading into a font set, which a worker may lack.
    disableFontFace: true,
    // Reading in this thread is meant: pdf.js's warning that it "sets up a fake worker" is not.
    verbosity: VerbosityLevel.ERRORS,
    useSystemFonts: false,
    isOffscreenCanvasSupported: true,
    CanvasFactory: OffscreenCanvasFactory,
    FilterFactory: NoFilterFactory,
  } as Parameters<typeof getDocument>[0]);
  const document = await loading.promise;
  try {
    const drawn = await drawEveryPage(
      document,
      (page, pages) => worker.postMessage({ id, kind: 'page', page, pages }),
      pictureOf,
    );
    worker.postMessage({ id, kind: 'done', ...drawn });
  } finally {
    void loading.destroy();
  }
}

worker.onmessage = (event) => {
  const { id } = event.data;
  draw(event.data).catch((failure: unknown) =>
    worker.postMessage({
      id,
      kind: 'failed',
      message: failure instanceof Error ? failure.message : String(failure),
    }),
  );
};

/** Where a worker has no 2D offscreen canvas to draw and encode with, the page draws. */
function usable(): boolean {
  try {
    const canvas = new OffscreenCanvas(1, 1);
    return canvas.getContext('2d') !== null && typeof canvas.convertToBlob === 'function';
  } catch {
    return false;
  }
}

worker.postMessage({ kind: 'ready', usable: usable() });
