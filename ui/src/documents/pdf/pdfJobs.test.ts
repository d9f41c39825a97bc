// @vitest-environment node
// What crosses to the PDF worker and back: definitions without functions, the footers and table
// layouts made again on the other side, the progress of a render and the page count it saw.
import type { Content, ContentTable, TDocumentDefinitions } from 'pdfmake/interfaces';
import { describe, expect, test } from 'vitest';

import { readPdf } from '../testing/readPdf.mjs';
import { packDefinition, packDefinitionText, unpackDefinition } from './definitionTransfer';
import * as engine from './pdfEngine';
import { type PdfJob, type PdfReply, runPdfJob } from './pdfJobs';
import { pageCountTracker, pageFooter, reportFooter } from './pageFooter';
import { tableLayout } from './tableLayout';
import type { TimetableDocument } from './timetableDocuments';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import type { TimeGrid } from '../../lib/documentTypes';

/** Sends a job as the page does (structured-cloned) and gathers the worker's replies. */
async function sent(job: PdfJob): Promise<PdfReply[]> {
  const replies: PdfReply[] = [];
  await runPdfJob(engine, structuredClone(job), (reply) => replies.push(structuredClone(reply)));
  return replies;
}

const kinds = ['gap', 'class', 'course', 'gap'];
const table: ContentTable = {
  table: {
    widths: ['*', 'auto'],
    heights: (row) => (kinds[row] === 'gap' ? 3 : 'auto'),
    body: kinds.map((kind) => [kind, '']),
  },
  layout: {
    ...tableLayout(0.5),
    hLineWidth: (line) => (kinds[line] === 'gap' ? 0.5 : 0),
    fillColor: (row, _node, column) => (row === 1 && column === 1 ? '#eeeeee' : null),
    vLineColor: '#cccccc',
  },
};

describe('a definition sent to the worker', () => {
  test('keeps no function, and answers as before once unpacked', () => {
    const definition: TDocumentDefinitions = { content: [table], footer: pageFooter('3 mars 2027', true) };
    const packed = packDefinition(definition);
    expect(() => structuredClone(packed)).not.toThrow();
    const unpacked = unpackDefinition(structuredClone(packed));
    const layout = (unpacked.content as ContentTable[])[0].layout as Record<
      string,
      (...args: unknown[]) => unknown
    >;
    const heights = (unpacked.content as ContentTable[])[0].table.heights as (row: number) => unknown;
    expect([0, 1, 2, 3, 4].map((line) => layout.hLineWidth(line, {}))).toEqual([0.5, 0, 0, 0.5, 0]);
    expect([0, 1, 2, 3].map((row) => heights(row))).toEqual([3, 'auto', 'auto', 3]);
    expect(layout.fillColor(1, {}, 1)).toBe('#eeeeee');
    expect(layout.fillColor(1, {}, 0)).toBeNull();
    expect(layout.paddingLeft(1, {})).toBe(3);
    expect(layout.vLineColor).toBe('#cccccc');
    const footer = unpacked.footer as (page: number, pages: number, size: unknown) => Content;
    expect(footer(2, 4, {})).toEqual((definition.footer as typeof footer)(2, 4, {}));
  });

  test('sent as text, node after node, it arrives as the packed definition does', async () => {
    const content = Array.from({ length: 400 }, () => table);
    const definition: TDocumentDefinitions = { content, footer: pageFooter('3 mars 2027') };
    const text = await packDefinitionText(definition, () => Promise.resolve());
    expect(JSON.parse(text)).toEqual(JSON.parse(JSON.stringify(packDefinition(definition))));
    const layout = (unpackDefinition(text).content as ContentTable[])[399].layout as Record<
      string,
      (line: number) => unknown
    >;
    expect(layout.hLineWidth(3)).toBe(0.5);
  });

  test('refuses a function that could not be made again, naming where it stands', () => {
    const footer = () => 'pied de page';
    expect(() => packDefinition({ content: [], footer })).toThrow(
      'le document contient une fonction que le module PDF ne peut pas recevoir (document.footer)',
    );
    const layout = { ...tableLayout(), defaultBorder: false, paddingOdd: () => 1 };
    expect(() => packDefinition({ content: [{ ...table, layout }] })).toThrow(
      '(document.content[0].layout.paddingOdd)',
    );
  });
});

describe('the worker', () => {
  const pages = (count: number): Content[] =>
    Array.from({ length: count }, (_, index) => ({
      text: `Page ${index + 1}`,
      pageBreak: index > 0 ? 'before' : undefined,
    }));

  test('a render reports each page it draws, then the PDF and the page count its footers saw', async () => {
    pageCountTracker.pages = 3;
    const replies = await sent({
      id: 7,
      job: 'render',
      definition: packDefinition({ content: pages(8), footer: pageFooter('3 mars 2027') }),
    });
    const progress = replies.filter((reply) => reply.kind === 'progress');
    expect(progress.map((reply) => [reply.page, reply.pages])).toEqual(
      [1, 2, 3, 4, 5, 6, 7, 8].map((page) => [page, 8]),
    );
    const done = replies.at(-1)!;
    // The worker counts each job's pages from nought, whatever was counted before it.
    expect(done).toMatchObject({ id: 7, kind: 'done', trackedPages: 8 });
    // The PDF's Base64 text in a Blob, made in the worker.
    const answer = (done as { answer: Blob }).answer;
    expect(answer).toBeInstanceOf(Blob);
    const read = await readPdf(Buffer.from(await answer.text(), 'base64'));
    expect(read.pages).toHaveLength(8);
    expect(read.pages[7].all).toContain('page 8/8');
  });

  test('a layout answers the pages and where each named node begins; a report footer counts no page', async () => {
    const content = [
      { stack: [{ text: 'Un' }], id: 'first' },
      { stack: [{ text: 'Deux', pageBreak: 'before' }], id: 'second' },
    ] as unknown as Content[];
    const [layout] = await sent({
      id: 1,
      job: 'layout',
      definition: packDefinition({ content, footer: reportFooter('x') }),
    });
    expect(layout).toEqual({
      id: 1,
      kind: 'done',
      answer: { pages: 2, startPages: { first: 1, second: 2 } },
      trackedPages: 0,
    });
  });

  test('a failing document answers its failure, and the next job runs', async () => {
    const broken = packDefinition({ content: [{ image: 'data:image/png;base64,AAAA' }] });
    const [failed] = await sent({ id: 2, job: 'render', definition: broken });
    expect(failed).toMatchObject({ id: 2, kind: 'failed' });
    expect((failed as { message: string }).message).not.toBe('');
    const [passes] = await sent({ id: 3, job: 'passes' });
    expect(passes).toMatchObject({ id: 3, kind: 'done', answer: { renders: expect.any(Number) } });
  });
});

describe('timetable documents made in the worker from their data', () => {
  const grid: TimeGrid = {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: Array.from({ length: 12 }, (_, index) => ({
      label: `${7 + index}h-${8 + index}h`,
      is_break: false,
    })),
  };
  /** A class whose courses fill the first `periods` periods of every day. */
  const page = (name: string, periods: number): TimetablePage => ({
    header: {
      schoolName: 'Lycée de Thiès',
      subtitle: 'Thiès',
      title: `Emploi du temps — ${name}`,
    } as DocumentHeader,
    cells: grid.days.flatMap((_, day) =>
      Array.from({ length: periods }, (__, period): TimetableCell => ({
        day,
        period,
        duration: 1,
        title: 'Mathématiques',
        subtitle: 'Awa Diop',
        room: 'Salle 4',
        color: '#184f95',
      })),
    ),
  });

  test('the scales of several timetables, fitted in shares, are those fitted all together', async () => {
    const pages = [page('6e A', 12), page('6e B', 3), page('6e C', 9), page('6e D', 6)];
    const [all] = await sent({ id: 1, job: 'fit-timetables', grid, pages });
    const [first] = await sent({ id: 2, job: 'fit-timetables', grid, pages: [pages[0], pages[2]] });
    const [second] = await sent({ id: 3, job: 'fit-timetables', grid, pages: [pages[1], pages[3]] });
    const scales = (all as { answer: number[] }).answer;
    const [a, c] = (first as { answer: number[] }).answer;
    const [b, d] = (second as { answer: number[] }).answer;
    expect([a, b, c, d]).toEqual(scales);
    expect(new Set(scales).size).toBeGreaterThan(1);
  });

  test('a document of several timetables is drawn at the scales given, its pages reported', async () => {
    const document: TimetableDocument = {
      kind: 'timetables',
      grid,
      pages: [page('6e A', 12), page('6e B', 3)],
      scales: [0.5, 1],
    };
    const replies = await sent({ id: 4, job: 'timetable', document });
    expect(replies.filter((reply) => reply.kind === 'progress').map((reply) => reply.page)).toEqual([1, 2]);
    const done = replies.at(-1) as { answer: Blob };
    const { pages } = await readPdf(done.answer);
    expect(pages.map((drawn) => drawn.texts.find((text) => text.text === 'Lundi')?.fontSize)).toEqual([
      5.5, 11,
    ]);
    expect(pages[1].all).toContain('page 2/2');
  });

  test('one timetable is fitted to its page in the worker; a broken one answers its failure', async () => {
    const one = page('6e A', 12);
    const [done] = (
      await sent({ id: 5, job: 'timetable', document: { kind: 'timetable', grid, ...one } })
    ).slice(-1);
    const { pages } = await readPdf((done as { answer: Blob }).answer);
    expect(pages).toHaveLength(1);
    expect(pages[0].all).toContain('Emploi du temps — 6e A');
    const [failed] = await sent({
      id: 6,
      job: 'timetable',
      document: { kind: 'timetable', grid: { ...grid, days: null }, ...one } as unknown as TimetableDocument,
    });
    expect(failed).toMatchObject({ id: 6, kind: 'failed' });
  });
});
