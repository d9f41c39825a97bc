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

/** A font as pdfkit (inside pdfmake 0.2.23) opens it for one document. */
interface OpenedFont {
  /** The font file read (fontkit): its tables are decoded as they are first asked for. */
  font: object;
  name: string;
  /** The glyphs and advances of each word laid out so far. */
  layoutCache?: Record<string, unknown>;
}

/** What pdfkit's document holds of its fonts, and how it opens one. */
interface PdfKitFonts {
  _font: OpenedFont;
  _fontFamilies: Record<string, OpenedFont>;
  _fontCount: number;
  font(src: unknown, ...rest: unknown[]): PdfKitFonts;
}

/**
 * pdfkit reads each font file again for every document, and lays every word out again: a fitting
 * try, then the render, each pay for decoding the font's tables and shaping the same words. Here a
 * document opens a font it has not opened yet over the font file the first document read, and
 * shares the words laid out so far (a word's glyphs and advances depend on the font alone, not on
 * the size or the document). Each document still makes its own subset of the glyphs it draws, so
 * the files are the same, byte for byte.
 */
function keepFontsAcrossDocuments(document: PdfKitFonts): void {
  const prototype = Object.getPrototypeOf(document) as PdfKitFonts;
  const open = prototype.font;
  const first = new Map<string, OpenedFont>();
  prototype.font = function font(this: PdfKitFonts, src: unknown, ...rest: unknown[]) {
    // pdfmake opens each font by its file name alone, once per document.
    const kept = typeof src === 'string' && rest.length === 0 ? first.get(src) : undefined;
    if (typeof src !== 'string' || rest.length > 0 || !kept || this._fontFamilies[src]) {
      const answer = open.call(this, src, ...rest);
      if (typeof src === 'string' && rest.length === 0 && !first.has(src)) first.set(src, this._font);
      return answer;
    }
    const Opened = kept.constructor as new (document: PdfKitFonts, font: object, id: string) => OpenedFont;
    const opened = new Opened(this, kept.font, `F${++this._fontCount}`);
    opened.layoutCache = kept.layoutCache;
    this._font = opened;
    this._fontFamilies[src] = opened;
    if (opened.name) this._fontFamilies[opened.name] = opened;
    return this;
  };
}

keepFontsAcrossDocuments(created({ content: [] })._createDoc({}) as unknown as PdfKitFonts);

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
