import { getDocument, GlobalWorkerOptions, PDFWorker } from 'pdfjs-dist';
// The build ships the worker as an asset of its own, served with the rest of the interface.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

import type { TextItem } from './pdfLayout';

export { readPdfTimetables } from './pdfLayout';

GlobalWorkerOptions.workerSrc = workerUrl;

/** Shown for bytes pdf.js cannot open, a damaged or a password-protected file alike. */
export const unreadablePdf =
  "Ce fichier n'est pas un PDF lisible (fichier endommagé ou protégé par un mot de passe).";

// One worker for every file: starting pdf.js's worker (a 1.2 MB script) for each of 40 files
// chosen at once cost about a second per file.
let sharedWorker: PDFWorker | null = null;
function pdfWorker(): PDFWorker {
  if (sharedWorker === null || sharedWorker.destroyed) sharedWorker = new PDFWorker();
  return sharedWorker;
}

/** Starts pdf.js's worker ahead of the first file, so that choosing files does not wait for it. */
export function startPdfWorker(): void {
  pdfWorker();
}

/** The non-blank text items of every page, with the origin of each. */
export async function extractPdfText(bytes: Uint8Array): Promise<TextItem[][]> {
  // pdf.js takes the buffer over: give it a copy so the caller's bytes stay usable.
  // Only text is read: no page is drawn, so no renderer worker is started either.
  const loading = getDocument({ data: bytes.slice(), worker: pdfWorker(), disableWorkerRendering: true });
  let document;
  try {
    document = await loading.promise;
  } catch {
    void loading.destroy();
    throw new Error(unreadablePdf);
  }
  try {
    const pages: TextItem[][] = [];
    for (let number = 1; number <= document.numPages; number++) {
      const page = await document.getPage(number);
      const content = await page.getTextContent();
      const items: TextItem[] = [];
      for (const item of content.items) {
        if (!('str' in item) || item.str.trim() === '') continue;
        items.push({ str: item.str, x: item.transform[4], y: item.transform[5] });
      }
      pages.push(items);
    }
    return pages;
  } catch {
    throw new Error(unreadablePdf);
  } finally {
    void loading.destroy();
  }
}
