import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';

/** Pixels per point of the printed pictures: 2 gives 144 dots an inch, sharp on paper. */
export const pictureScale = 2;

/** The bytes of a PDF from its Base64 text, for pdf.js. */
export function pdfBytes(base64: string): Uint8Array {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return bytes;
}

/** A PDF to draw as pictures: its Base64 text, as the PDF module makes it. */
export interface PicturesJob {
  id: number;
  pdf: Blob;
}

/** The pages' pictures (PNG) and their size in points. */
export interface PagePictures {
  pictures: Blob[];
  width: number;
  height: number;
}

/**
 * Every page of a read PDF as a picture drawn by `picture`, in order; `onPage` hears of each page
 * as its drawing starts.
 */
export async function drawEveryPage(
  document: PDFDocumentProxy,
  onPage: (page: number, pages: number) => void,
  picture: (page: PDFPageProxy) => Promise<Blob>,
): Promise<PagePictures> {
  const first = await document.getPage(1);
  const { width, height } = first.getViewport({ scale: 1 });
  const pictures: Blob[] = [];
  for (let number = 1; number <= document.numPages; number++) {
    onPage(number, document.numPages);
    const page = number === 1 ? first : await document.getPage(number);
    pictures.push(await picture(page));
    page.cleanup();
  }
  return { pictures, width, height };
}

export type PicturesReply =
  /** The worker has loaded; `usable` is false where it cannot draw (no offscreen 2D canvas). */
  | { kind: 'ready'; usable: boolean }
  | { id: number; kind: 'page'; page: number; pages: number }
  | ({ id: number; kind: 'done' } & PagePictures)
  | { id: number; kind: 'failed'; message: string };
