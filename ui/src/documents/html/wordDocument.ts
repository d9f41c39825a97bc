import type { TimeGrid } from '../../lib/documentTypes';
import type { TimetablePage } from '../types';
import { documentStyles, levelGridStyles, printPageStyles } from './documentStyles';
import { escapeHtml } from './escapeHtml';
import { documentSections } from './htmlPieces';

/** The Word document of one or more timetables: HTML that Word opens in its A4 landscape print view. */
export function wordDocumentHtml(title: string, grid: TimeGrid, pages: readonly TimetablePage[]): string {
  return [
    '<!doctype html>',
    '<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:w="urn:schemas-microsoft-com:office:word" ' +
      'xmlns="http://www.w3.org/TR/REC-html40" lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${escapeHtml(title)}</title>`,
    '<!--[if gte mso 9]><xml><w:WordDocument><w:View>Print</w:View><w:Zoom>100</w:Zoom>' +
      '<w:DoNotOptimizeForBrowser/></w:WordDocument></xml><![endif]-->',
    '<style>',
    documentStyles,
    levelGridStyles,
    '@page Section1 { size: 841.95pt 595.35pt; mso-page-orientation: landscape; margin: 34pt; }',
    'div.Section1 { page: Section1; }',
    '</style>',
    '</head>',
    '<body>',
    '<div class="Section1">',
    documentSections(grid, pages),
    '</div>',
    '</body>',
    '</html>',
  ].join('\n');
}

/** The same timetables as a plain page with an A4 landscape print rule, shown in a frame and printed. */
export function printDocumentHtml(
  title: string,
  grid: TimeGrid,
  pages: readonly TimetablePage[],
  scales: readonly number[] = [],
): string {
  return [
    '<!doctype html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${escapeHtml(title)}</title>`,
    '<style>',
    documentStyles,
    levelGridStyles,
    printPageStyles,
    '</style>',
    '</head>',
    '<body>',
    documentSections(grid, pages, scales),
    '</body>',
    '</html>',
  ].join('\n');
}
