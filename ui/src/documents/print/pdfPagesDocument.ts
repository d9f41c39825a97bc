import { getDocument, GlobalWorkerOptions } from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

import { escapeHtml } from '../html/escapeHtml';

GlobalWorkerOptions.workerSrc = workerUrl;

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

async function pictureOf(canvas: HTMLCanvasElement): Promise<string> {
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error("la page n'a pas pu être dessinée");
  return dataUrlOf(blob);
}

/**
 * A PDF as a printable page: one picture a PDF page, each on a sheet of its own, in the PDF's
 * orientation. The pictures are data, so the document needs nothing else to print.
 */
export async function pdfPagesDocument(
  title: string,
  pdfBase64: string,
): Promise<{ html: string; landscape: boolean }> {
  const loading = getDocument({ data: bytesOf(pdfBase64) });
  const pdf = await loading.promise;
  try {
    const pictures: string[] = [];
    let landscape = true;
    for (let number = 1; number <= pdf.numPages; number++) {
      const page = await pdf.getPage(number);
      const viewport = page.getViewport({ scale: pictureScale });
      if (number === 1) landscape = viewport.width > viewport.height;
      const canvas = document.createElement('canvas');
      canvas.width = Math.ceil(viewport.width);
      canvas.height = Math.ceil(viewport.height);
      await page.render({ canvas, viewport }).promise;
      pictures.push(await pictureOf(canvas));
      page.cleanup();
    }
    const orientation = landscape ? 'landscape' : 'portrait';
    const html = [
      '<!doctype html>',
      '<html lang="fr"><head><meta charset="utf-8">',
      `<title>${escapeHtml(title)}</title>`,
      `<style>@page { size: A4 ${orientation}; margin: 0; } html, body { margin: 0; padding: 0; }`,
      ' img { display: block; width: 100%; height: auto; break-after: page; page-break-after: always; }',
      ' img:last-child { break-after: auto; page-break-after: auto; }</style>',
      '</head><body>',
      ...pictures.map((picture, index) => `<img src="${picture}" alt="Page ${index + 1}">`),
      '</body></html>',
    ].join('\n');
    return { html, landscape };
  } finally {
    void loading.destroy();
  }
}
