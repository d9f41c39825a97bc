// @vitest-environment node
// The PDF module keeps the fonts pdfkit opened, and the words it laid out, from one document to
// the next: the files it makes must stay those pdfmake makes alone, byte for byte.
import pdfMake from 'pdfmake/build/pdfmake';
import vfs from 'pdfmake/build/vfs_fonts';
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { expect, test } from 'vitest';

import type { TimeGrid } from '../../lib/documentTypes';
import type { TimetableCell } from '../types';
import { documentHeaderPdf } from './documentHeaderPdf';
import { pageFooter } from './pageFooter';
import { timetableGridPdf } from './timetableGridPdf';

const fonts = {
  Roboto: {
    normal: 'Roboto-Regular.ttf',
    bold: 'Roboto-Medium.ttf',
    italics: 'Roboto-Italic.ttf',
    bolditalics: 'Roboto-MediumItalic.ttf',
  },
};
const grid: TimeGrid = {
  days: ['Lundi', 'Mardi', 'Mercredi'],
  periods: [
    { label: '8h-9h', is_break: false },
    { label: '9h-9h15', is_break: true },
    { label: '9h15-10h15', is_break: false },
  ],
};
const cells: TimetableCell[] = [
  {
    day: 0,
    period: 0,
    duration: 1,
    title: 'Mathématiques',
    subtitle: 'Awa Diop',
    room: 'Salle 4',
    color: '#184f95',
  },
  {
    day: 2,
    period: 2,
    duration: 1,
    title: 'Français écrit',
    subtitle: 'Éric Ndiaye',
    room: null,
    color: '#ffee00',
  },
];

/** `count` timetables, at a scale: the words of the first document come back in the others. */
function document(count: number, scale: number): TDocumentDefinitions {
  return {
    info: { creationDate: new Date(0) },
    pageSize: 'A4',
    pageOrientation: 'landscape',
    footer: pageFooter('1 janvier 2027'),
    content: Array.from({ length: count }, (_, index) => ({
      stack: [
        ...documentHeaderPdf(
          { schoolName: `Lycée nᵒ ${index}`, subtitle: 'Thiès', title: `Emploi du temps — ${index}` },
          scale,
        ),
        timetableGridPdf(grid, cells, scale),
      ],
      pageBreak: index > 0 ? 'before' : undefined,
    })),
  } as TDocumentDefinitions;
}

function alone(definition: TDocumentDefinitions): Promise<string> {
  const created = pdfMake.createPdf(definition, undefined, fonts, vfs) as unknown as {
    getBase64(done: (base64: string) => void): void;
  };
  return new Promise((done) => created.getBase64(done));
}

/** The file without what differs between two runs: its identifier. */
const withoutId = (base64: string) =>
  Buffer.from(base64, 'base64')
    .toString('latin1')
    .replace(/\/ID \[[^\]]*\]/, '');

test('documents made one after the other are those pdfmake makes alone', async () => {
  // pdfmake alone first: the PDF module changes how pdfkit opens fonts once it is loaded.
  const expected = await Promise.all([alone(document(3, 0.8)), alone(document(1, 1))]);
  const engine = await import('./pdfEngine');
  engine.layOutPdf(document(2, 0.9));
  const made = [await engine.renderPdfBase64(document(3, 0.8)), await engine.renderPdfBase64(document(1, 1))];
  expect(made.map(withoutId)).toEqual(expected.map(withoutId));
}, 60_000);
