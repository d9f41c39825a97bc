import { toastStore } from '../../lib/toastStore';
import { printInWindow } from '../../lib/host/window';
import { rejectionText } from '../../lib/transports/transport';
import { loadPdfEngine, type PdfBase64 } from '../pdf/pdfModule';
import { pdfProgress } from '../pdf/pdfProgress';
import { pagePictures, preparePagePictures } from './pagePictures';
import type { PagePictures } from './pagePicturesJobs';
import { picturesHtml } from './picturesHtml';

/** The refusal of a window operation when the page runs without the window (`vorne --serve`). */
const withoutWindow = 'Opération indisponible sans fenêtre';

/**
 * The browser's own print dialog for a document, from a frame of its own that runs no script.
 * The frame goes once the dialog has closed (print() waits for it).
 */
export function printInBrowser(html: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-same-origin allow-modals');
    frame.setAttribute('aria-hidden', 'true');
    frame.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
    frame.addEventListener(
      'load',
      () => {
        try {
          frame.contentWindow?.print();
          resolve();
        } catch (failure) {
          reject(failure instanceof Error ? failure : new Error(String(failure)));
        } finally {
          frame.remove();
        }
      },
      { once: true },
    );
    frame.srcdoc = html;
    document.body.append(frame);
  });
}

/**
 * WebKit prints a fixed element once, where the bottom of its view falls, not at the foot of each
 * page as Chromium does: in the window, each timetable's footer follows its grid instead.
 */
// WebKitGTK lays a printed page out larger than the browser does (a CSS millimetre prints longer
// than a millimetre): a section stretched to the page's height there spills its footer onto a
// sheet of its own. The footer follows the grid instead, and each section takes its own height.
const windowFooterRule =
  '<style>@media print { section { min-height: 0 !important; } .doc-footer { position: static; margin-top: 16px; } }</style>';

function forTheWindow(html: string): string {
  const headEnd = html.indexOf('</head>');
  return headEnd < 0 ? html : `${html.slice(0, headEnd)}${windowFooterRule}${html.slice(headEnd)}`;
}

/** Prints `windowHtml` in the window; without the window (a served page), `inBrowser` prints. */
async function printInWindowElse(windowHtml: string, landscape: boolean, inBrowser: () => Promise<void>) {
  try {
    await printInWindow(forTheWindow(windowHtml), landscape);
  } catch (refusal) {
    if (!rejectionText(refusal).startsWith(withoutWindow)) throw refusal;
    await inBrowser();
  }
}

function printHtml(html: string, landscape: boolean): Promise<void> {
  return printInWindowElse(html, landscape, () => printInBrowser(html));
}

function failed(failure: unknown): void {
  toastStore.getState().push(`Échec de l'impression : ${rejectionText(failure)}`, 'error');
}

/**
 * Opens the print dialog on an HTML document (`printDocumentHtml`, A4 landscape): the system's
 * in the window, the browser's when the page is served to a browser. A failure ends in one
 * error notification; a cancelled dialog says nothing.
 */
export async function printHtmlDocument(html: string): Promise<void> {
  try {
    await printHtml(html, true);
  } catch (failure) {
    failed(failure);
  }
}

function dataUrlOf(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('image illisible'));
    reader.readAsDataURL(blob);
  });
}

/**
 * Prints pictures, one a sheet. The window's print view is a page of its own: the pictures travel
 * in the document as data. The browser's frame is this page's: it shows them from their Blobs,
 * and a document of a few hundred bytes is all the page's thread lays into it.
 */
async function printPictures(title: string, { pictures, width, height }: PagePictures): Promise<void> {
  const size = { width, height };
  const inline = await Promise.all(pictures.map(dataUrlOf));
  await printInWindowElse(picturesHtml(title, inline, size), width > height, async () => {
    const addresses = pictures.map((picture) => URL.createObjectURL(picture));
    try {
      await printInBrowser(picturesHtml(title, addresses, size));
    } finally {
      for (const address of addresses) URL.revokeObjectURL(address);
    }
  });
}

/**
 * Loads, in the background, what the first print of a PDF-only document would wait for: the PDF
 * module and the drawing worker, each a library of one or two megabytes to load and compile. Only
 * where both run in workers: loading them on the page's thread would hold it.
 */
export function preparePdfPrinting(): void {
  if (typeof Worker === 'undefined') return;
  // A failure to load is told by the print that needs it (which tries again).
  loadPdfEngine().catch(() => undefined);
  void preparePagePictures();
}

/**
 * The same for a document that exists only as PDF: it is built, its pages drawn as pictures
 * (pdf.js, in a worker where the engine allows it) into a document of one picture a page, and
 * that document printed. `name` titles the print job, as it names the saved file.
 */
export async function printPdfDocument(name: string, producer: () => Promise<PdfBase64>): Promise<void> {
  // pdf.js loads in its worker while the document is built.
  void preparePagePictures();
  try {
    const built = await producer();
    const pictures = await pagePictures(built, (page, pages) =>
      pdfProgress.getState().showPrinting(page, pages),
    );
    pdfProgress.getState().clear();
    await printPictures(name, pictures);
  } catch (failure) {
    failed(failure);
  } finally {
    pdfProgress.getState().clear();
  }
}
