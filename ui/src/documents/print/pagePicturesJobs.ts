/** Pixels per point of the printed pictures: 2 gives 144 dots an inch, sharp on paper. */
export const pictureScale = 2;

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
