import { getDocument, GlobalWorkerOptions, PDFWorker, type PDFPageProxy } from 'pdfjs-dist';
import rendererUrl from 'pdfjs-dist/build/pdf.renderer.min.mjs?url';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

import { picturesHtml } from './picturesHtml';

GlobalWorkerOptions.workerSrc = workerUrl;
// Pages are drawn in a worker of their own where the engine has offscreen canvases, so that
// drawing a page never holds the page's thread; elsewhere pdf.js draws them here.
GlobalWorkerOptions.rendererSrc = rendererUrl;

/** pdf.js's own worker, kept from one print to the next: starting it took about a second. */
let reader: PDFWorker | null = null;

/** Pixels per point of the pictures: 2 gives 144 dots an inch, sharp on paper. */
const pictureScale = 2;

function bytesOf(base64: string): Uint8Array {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return bytes;
}

function dataUrlOf(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('image illisible'));
    reader.readAsDataURL(blob);
  });
}

/** One page drawn as a PNG picture (encoded off the page's thread by `toBlob`). */
async function pictureOf(page: PDFPageProxy): Promise<string> {
  const viewport = page.getViewport({ scale: pictureScale });
  const canvas = document.createElement('canvas');
  canvas.width = Math.ceil(viewport.width);
  canvas.height = Math.ceil(viewport.height);
  await page.render({ canvas, viewport }).promise;
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  // The canvas's memory goes now rather than with the next collection.
  canvas.width = 0;
  canvas.height = 0;
  if (!blob) throw new Error("la page n'a pas pu être dessinée");
  return dataUrlOf(blob);
}

/**
 * A PDF as a printable page: one picture a PDF page, each on a sheet of its own, in the PDF's
 * orientation. The pictures are data, so the document needs nothing else to print. `onPage`
 * hears of each page as its drawing starts.
 */
export async function pdfPagesDocument(
  title: string,
  pdfBase64: string,
  onPage: (page: number, pages: number) => void = () => {},
): Promise<{ html: string; landscape: boolean }> {
  if (reader === null || reader.destroyed) reader = new PDFWorker();
  const loading = getDocument({ data: bytesOf(pdfBase64), worker: reader });
  const pdf = await loading.promise;
  try {
    const first = await pdf.getPage(1);
    const { width, height } = first.getViewport({ scale: 1 });
    const pictures: string[] = [];
    for (let number = 1; number <= pdf.numPages; number++) {
      onPage(number, pdf.numPages);
      const page = number === 1 ? first : await pdf.getPage(number);
      pictures.push(await pictureOf(page));
      page.cleanup();
    }
    return { html: picturesHtml(title, pictures, { width, height }), landscape: width > height };
  } finally {
    void loading.destroy();
  }
}
