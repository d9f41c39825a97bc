import { escapeHtml } from '../html/escapeHtml';

/** Points as CSS text, to the hundredth. */
const points = (value: number) => `${Math.round(value * 100) / 100}pt`;

/**
 * The printable page of pictures: each picture exactly the size of its PDF page, a hair short of
 * the sheet's height so that rounding never pushes it onto a second sheet.
 */
export function picturesHtml(
  title: string,
  pictures: readonly string[],
  size: { width: number; height: number },
): string {
  const orientation = size.width > size.height ? 'landscape' : 'portrait';
  return [
    '<!doctype html>',
    '<html lang="fr"><head><meta charset="utf-8">',
    `<title>${escapeHtml(title)}</title>`,
    `<style>@page { size: A4 ${orientation}; margin: 0; } html, body { margin: 0; padding: 0; }`,
    ` img { display: block; width: ${points(size.width)}; height: ${points(size.height - 1)};`,
    ' object-fit: contain; break-after: page; page-break-after: always; }',
    ' img:last-child { break-after: auto; page-break-after: auto; }</style>',
    '</head><body>',
    ...pictures.map((picture, index) => `<img src="${picture}" alt="Page ${index + 1}">`),
    '</body></html>',
  ].join('\n');
}
