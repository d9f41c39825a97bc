// The PDF module: pdfmake with its Roboto fonts. It runs in the PDF worker (pdfWorker.ts), which
// the first PDF build starts (pdfModule.ts), so neither start-up nor the page's thread pays for it.
import pdfMake from 'pdfmake/build/pdfmake';
import vfs from 'pdfmake/build/vfs_fonts';
import type { TDocumentDefinitions, TFontDictionary } from 'pdfmake/interfaces';

const fonts: TFontDictionary = {
  Roboto: {
    normal: 'Roboto-Regular.ttf',
    bold: 'Roboto-Medium.ttf',
    italics: 'Roboto-Italic.ttf',
    bolditalics: 'Roboto-MediumItalic.ttf',
  },
};

interface PdfKitDocument {
  _pdfMakePages: unknown[];
}

/**
 * The two steps of pdfmake's own getBase64, taken apart (pdfmake is pinned to 0.2.23): laying out
 * and drawing the pages, then finishing the file. Called without its callback, the first step
 * throws its failures at once instead of losing them in a promise nobody awaits.
 */
interface CreatedPdf {
  _createDoc(options: object): PdfKitDocument;
  _flushDoc(doc: PdfKitDocument, done: (buffer: { toString(encoding: 'base64'): string }) => void): void;
}

/** How many layouts (fitting tries) and whole renders this module has made, and their time: read by the benchmark. */
export const pdfPasses = { layouts: 0, renders: 0, layoutMs: 0, renderMs: 0 };

/**
 * The font files decoded from Base64 once: pdfmake decodes a file of its virtual file system
 * every time a document opens it, but copies one that is already bytes.
 */
const fontFiles = Object.fromEntries(
  Object.entries(vfs).map(([name, base64]) => [name, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]),
) as unknown as Record<string, string>;

function created(definition: TDocumentDefinitions): CreatedPdf {
  return pdfMake.createPdf(definition, undefined, fonts, fontFiles) as unknown as CreatedPdf;
}

/**
 * The whole PDF as Base64 text; `onProgress` hears the share of the pages' drawing done (0 to 1).
 * pdfmake changes the definition it is given: one per pass.
 */
export function renderPdfBase64(
  definition: TDocumentDefinitions,
  onProgress?: (share: number) => void,
): Promise<string> {
  pdfPasses.renders++;
  const start = performance.now();
  return new Promise((resolve, reject) => {
    try {
      const document = created(definition);
      document._flushDoc(document._createDoc({ progressCallback: onProgress }), (buffer) => {
        pdfPasses.renderMs += performance.now() - start;
        resolve(buffer.toString('base64'));
      });
    } catch (failure) {
      reject(failure instanceof Error ? failure : new Error(String(failure)));
    }
  });
}

/** Where a laid-out node begins, as pdfmake reports it. */
interface LaidOutNode {
  id?: string;
  pages: number;
  startPosition: { pageNumber: number };
}

/** A document laid out: its page count, and the first page of each node that has an `id`. */
export interface Layout {
  pages: number;
  startPages: Record<string, number>;
}

/**
 * Lays the document out and answers its page count, drawing only its first page and leaving the
 * file unfinished: a fitting try needs no more. Every footer is still called with the page
 * count, as in a full render. (pdfmake lays out every page, then keeps `maxPagesNumber` of them
 * to draw; it reports each node to `pageBreakBefore` after the layout, which is all that
 * callback is used for here.)
 */
export function layOutPdf(definition: TDocumentDefinitions): Layout {
  pdfPasses.layouts++;
  const start = performance.now();
  let pages = 0;
  const startPages: Record<string, number> = {};
  // pdfmake reads `maxPagesNumber`; its type declarations leave it out.
  const measured: TDocumentDefinitions & { maxPagesNumber: number } = {
    ...definition,
    maxPagesNumber: 1,
    pageBreakBefore: (node) => {
      const laidOut = node as unknown as LaidOutNode;
      pages = Math.max(pages, laidOut.pages);
      if (laidOut.id !== undefined) startPages[laidOut.id] = laidOut.startPosition.pageNumber;
      return false;
    },
  };
  const drawn = created(measured)._createDoc({})._pdfMakePages.length;
  pdfPasses.layoutMs += performance.now() - start;
  return { pages: Math.max(pages, drawn), startPages };
}
