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

export type PicturesReply =
  /** The worker has loaded; `usable` is false where it cannot draw (no offscreen 2D canvas). */
  | { kind: 'ready'; usable: boolean }
  | { id: number; kind: 'page'; page: number; pages: number }
  | ({ id: number; kind: 'done' } & PagePictures)
  | { id: number; kind: 'failed'; message: string };
