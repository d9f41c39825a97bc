import { getDocument, GlobalWorkerOptions, PDFWorker, type PDFPageProxy } from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

import { drawEveryPage, type PagePictures, pdfBytes, pictureScale } from './pagePicturesJobs';

GlobalWorkerOptions.workerSrc = workerUrl;

/** pdf.js's own worker, kept from one print to the next: starting it took about a second. */
let reader: PDFWorker | null = null;

/** One page drawn as a PNG picture (encoded off the page's thread by `toBlob`). */
async function pictureOf(page: PDFPageProxy): Promise<Blob> {
  const viewport = page.getViewport({ scale: pictureScale });
  const canvas = document.createElement('canvas');
  canvas.width = Math.ceil(viewport.width);
  canvas.height = Math.ceil(viewport.height);
  await page.render({ canvas, viewport, intent: 'print' }).promise;
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  // The canvas's memory goes now rather than with the next collection.
  canvas.width = 0;
  canvas.height = 0;
  if (!blob) throw new Error("la page n'a pas pu être dessinée");
  return blob;
}

/**
 * A PDF's pages drawn as pictures on the page's thread, where the engine cannot draw them in a
 * worker (no offscreen canvas there): pdf.js reads the file in its own worker.
 */
export async function drawPagesHere(
  pdfBase64: string,
  onPage: (page: number, pages: number) => void,
): Promise<PagePictures> {
  if (reader === null || reader.destroyed) reader = new PDFWorker();
  const loading = getDocument({ data: pdfBytes(pdfBase64), worker: reader });
  const pdf = await loading.promise;
  try {
    return await drawEveryPage(pdf, onPage, pictureOf);
  } finally {
    void loading.destroy();
  }
}
