// @vitest-environment node
import { createRequire } from 'node:module';
import { beforeAll, describe, expect, it, vi } from 'vitest';

import { noPdfText } from './pdfLayout';
import { textPdf } from '../testing/textPdf';

// pdf.js 6 relies on Promise.withResolvers, which Node 20 lacks (browsers have it).
const promises = Promise as unknown as { withResolvers?: () => unknown };
promises.withResolvers ??= () => {
  let resolve!: (value: unknown) => void;
  let reject!: (reason?: unknown) => void;
  const promise = new Promise((a, b) => ((resolve = a), (reject = b)));
  return { promise, resolve, reject };
};

// Node 20 lacks what the browser build of pdf.js uses (iterator helpers): the same library's
// build for older engines stands in for it here.
vi.mock('pdfjs-dist', () => import('pdfjs-dist/legacy/build/pdf.mjs'));

let reader: typeof import('./pdfReader');

beforeAll(async () => {
  reader = await import('./pdfReader');
  // In Node, pdf.js runs its worker in this thread from the worker's own file.
  const { GlobalWorkerOptions } = await import('pdfjs-dist');
  GlobalWorkerOptions.workerSrc = createRequire(import.meta.url).resolve(
    'pdfjs-dist/legacy/build/pdf.worker.mjs',
  );
  // Loading pdf.js takes seconds on a busy machine.
}, 60_000);

const days = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'].map((str, day) => ({
  str,
  x: 120 + 110 * day,
  y: 520,
}));

describe('PDF files through pdf.js', () => {
  it('reads the items of each page and the class timetables they make', async () => {
    const pages = await reader.extractPdfText(
      textPdf([
        [
          { str: 'CEM de Thiès · Classe : 6e A · Année 2025-2026', x: 40, y: 560 },
          ...days,
          { str: '08:00 - 10:00', x: 122, y: 500 },
          { str: 'Mathématiques', x: 122, y: 488 },
          { str: 'M. Diop', x: 122, y: 476 },
        ],
        // A continuation page without day row.
        [
          { str: '10:00 - 11:00', x: 232, y: 500 },
          { str: 'SVT', x: 232, y: 488 },
          { str: 'Mme Fall', x: 232, y: 476 },
        ],
        [],
      ]),
    );
    expect(pages.map((items) => items.length)).toEqual([9, 3, 0]);
    expect(pages[0][6]).toEqual({ str: '08:00 - 10:00', x: 122, y: 500 });
    const [timetable] = reader.readPdfTimetables(pages);
    expect(timetable.className).toBe('6e A');
    expect(timetable.establishment).toBe('CEM de Thiès');
    expect(
      timetable.sessions.map((s) => [s.day, s.startMinutes, s.endMinutes, s.subjectName, s.teacherName]),
    ).toEqual([
      [0, 480, 600, 'Mathématiques', 'M. Diop'],
      [1, 600, 660, 'SVT', 'Mme Fall'],
    ]);
  });

  it('gives the no-text warning for a file of empty pages', async () => {
    expect(reader.readPdfTimetables(await reader.extractPdfText(textPdf([[], []])))[0].warnings).toEqual([
      noPdfText,
    ]);
  });

  it.each([
    ['bytes that are no PDF', new TextEncoder().encode('Emploi du temps')],
    ['a cut PDF', textPdf([days]).slice(0, 40)],
  ])('refuses %s in French', async (_, bytes) => {
    await expect(reader.extractPdfText(bytes)).rejects.toThrow(reader.unreadablePdf);
  });
});
