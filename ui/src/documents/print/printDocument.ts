import { toastStore } from '../../lib/toastStore';
import { printInWindow } from '../../lib/host/window';
import { rejectionText } from '../../lib/transports/transport';
import type { PdfBase64 } from '../pdf/pdfModule';
import { pdfProgress } from '../pdf/pdfProgress';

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

async function printHtml(html: string, landscape: boolean): Promise<void> {
  try {
    await printInWindow(forTheWindow(html), landscape);
  } catch (refusal) {
    if (!rejectionText(refusal).startsWith(withoutWindow)) throw refusal;
    await printInBrowser(html);
  }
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

/**
 * The same for a document that exists only as PDF: it is built, its pages drawn as pictures
 * (pdf.js) into a document of one picture a page, and that document printed. `name` titles the
 * print job, as it names the saved file.
 */
export async function printPdfDocument(name: string, producer: () => Promise<PdfBase64>): Promise<void> {
  // pdf.js loads while the document is built (a failure to load is told when it is awaited).
  const drawing = import('./pdfPagesDocument');
  drawing.catch(() => {});
  try {
    const pdf = await (await producer()).text();
    const { pdfPagesDocument } = await drawing;
    const { html, landscape } = await pdfPagesDocument(name, pdf, (page, pages) =>
      pdfProgress.getState().showPrinting(page, pages),
    );
    pdfProgress.getState().clear();
    await printHtml(html, landscape);
  } catch (failure) {
    failed(failure);
  } finally {
    pdfProgress.getState().clear();
  }
}
