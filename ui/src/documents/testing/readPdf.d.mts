export interface PdfText {
  text: string;
  /** Points. */
  fontSize: number;
  x: number;
  width: number;
  fontEmbedded: boolean;
}

export interface PdfPage {
  /** Points: [width, height]. */
  size: [number, number];
  texts: PdfText[];
  /** Every text of the page, in order, joined by line breaks. */
  all: string;
}

export function readPdf(
  pdf: string | Uint8Array | Blob,
): Promise<{ header: string; pages: PdfPage[]; info: Record<string, unknown> }>;
