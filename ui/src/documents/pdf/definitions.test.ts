import type { Content, TableCell } from 'pdfmake/interfaces';
import { describe, expect, test } from 'vitest';

import { levelSchools } from '../testing/levelSchools';
import { morningWeek } from '../testing/morningWeek';
import { levelCells } from '../timetable/levelCells';
import type { TimetableCell } from '../types';
import { documentHeaderPdf } from './documentHeaderPdf';
import { levelGridPdf } from './levelGridPdf';
import { pageCountTracker, pageFooter } from './pageFooter';
import { tableLayout } from './tableLayout';
import { timetableGridPdf } from './timetableGridPdf';

const header = {
  schoolName: 'CEM « Keur Massar »',
  subtitle: 'Dakar — IA : Pikine',
  title: 'Emploi du temps — 6e A',
};
const week = morningWeek(3);

type Node = Record<string, unknown>;
const node = (content: Content | TableCell) => content as Node;
const fontSizes = (nodes: Content[]) => nodes.map((n) => node(n).fontSize ?? node(n).width);

describe('documentHeaderPdf', () => {
  test.each([
    { scale: 1, sizes: [20, 8, 15, 9.5, 13, undefined], titleMargin: [0, 10, 0, 6] },
    { scale: 0.8, sizes: [16, 6.4, 12, 7.6, 10.4, undefined], titleMargin: [0, 8, 0, 4.8] },
    { scale: 0.5, sizes: [15, 6, 11.25, 7.125, 9.75, undefined], titleMargin: [0, 7.5, 0, 4.5] },
  ])('at scale $scale the head is drawn at max(0.75, scale)', ({ scale, sizes, titleMargin }) => {
    const nodes = documentHeaderPdf(header, scale);
    expect(fontSizes(nodes).map((size) => (typeof size === 'number' ? +size.toFixed(4) : size))).toEqual(
      sizes,
    );
    expect((node(nodes[4]).margin as number[]).map((m) => +m.toFixed(4))).toEqual(titleMargin);
    expect(node(nodes[1]).text).toBe("VORNE — Logiciel d'Emploi du Temps et de Suivi Académique");
    expect(node(nodes[1]).color).toBe('#1d5f43');
    expect(nodes.every((n) => node(n).alignment === 'center')).toBe(true);
  });

  test('the rule keeps its length at any scale; a person line shows only when it has text', () => {
    const withPerson = documentHeaderPdf({ ...header, personLine: 'Enseignant : Awa Diop' }, 0.5, 801);
    expect(withPerson.map((n) => node(n).text ?? 'other')).toContain('Enseignant : Awa Diop');
    const rule = node(withPerson.at(-1)!).canvas as Node[];
    expect(rule[0]).toMatchObject({ x1: 0, x2: 801, lineWidth: 1.5, lineColor: '#1d5f43' });
    expect(documentHeaderPdf({ ...header, personLine: '' })).toHaveLength(6);
    expect(documentHeaderPdf({ ...header, personLine: null })).toHaveLength(6);
  });
});

test('a footer raises the page tracker and writes the date and page numbers', () => {
  pageCountTracker.pages = 0;
  const footer = pageFooter('12 décembre 2026');
  const small = pageFooter('12 décembre 2026', true);
  const drawn = node(footer(2, 3, { width: 841.89, height: 595.28 } as never) as Content);
  small(1, 2, {} as never);
  expect(pageCountTracker.pages).toBe(3);
  expect(drawn.fontSize).toBe(8);
  expect(node(small(1, 1, {} as never) as Content).fontSize).toBe(7);
  expect(drawn.columns).toEqual([
    { width: 'auto', text: 'VORNE — Suite BRANTEX', bold: true },
    { width: '*', text: 'Généré le 12 décembre 2026 — page 2/3', alignment: 'right' },
  ]);
});

test('the table layout scales its padding, not its lines', () => {
  const layout = tableLayout(0.5);
  const call = (f: unknown) => (f as (i: number, n: unknown) => unknown)(0, {});
  expect(
    [layout.paddingLeft, layout.paddingRight, layout.paddingTop, layout.paddingBottom].map(call),
  ).toEqual([3, 3, 2.5, 2.5]);
  expect([layout.hLineWidth, layout.vLineWidth, layout.hLineColor].map(call)).toEqual([
    0.75,
    0.75,
    '#999999',
  ]);
});

describe('timetableGridPdf', () => {
  const cells: TimetableCell[] = [
    {
      day: 0,
      period: 0,
      duration: 2,
      title: 'Maths',
      subtitle: 'M. Diallo',
      room: 'Salle 3',
      color: '#184f95',
    },
    { day: 1, period: 3, duration: 1, title: 'Anglais', subtitle: '', room: null, color: '#eda100' },
    { day: 2, period: 4, duration: 1, title: 'EPS', subtitle: 'Mme Sow', room: null, color: null },
  ];
  const table = timetableGridPdf(week, cells, 0.5);
  const body = table.table.body as Node[][];

  test('one column of labels, one equal column per day, the day names repeated on each page', () => {
    expect(table.table.widths).toEqual(['auto', '*', '*', '*']);
    expect(table.table.headerRows).toBe(1);
    expect(body[0].map((c) => c.text)).toEqual(['', 'Lundi', 'Mardi', 'Mercredi']);
    expect(body[0].every((c) => c.fillColor === '#f0f0f0')).toBe(true);
    expect(body[0][1]).toMatchObject({ bold: true, fontSize: 5.5, alignment: 'center' });
  });

  test('a break is one strip across the week', () => {
    expect(body[3][0]).toMatchObject({ text: '10h-10h15', bold: true, fontSize: 5, fillColor: '#fafafa' });
    expect(body[3][1]).toMatchObject({
      text: 'Pause / récréation',
      colSpan: 3,
      italics: true,
      color: '#8a5a00',
      fillColor: '#fff4e5',
    });
    expect(body[3].slice(2)).toEqual([{}, {}]);
  });

  test('a course fills its slot in its colour with readable text, spanning its duration', () => {
    const maths = body[1][1];
    expect(maths).toMatchObject({ fillColor: '#184f95', rowSpan: 2, margin: [2, 1.5, 2, 1.5] });
    expect((maths.stack as Node[]).map((line) => [line.text, line.fontSize, line.color])).toEqual([
      ['Maths', 5.5, '#ffffff'],
      ['M. Diallo', 5, '#ffffff'],
      ['Salle 3', 4.5, '#ffffff'],
    ]);
    expect(body[2][1]).toEqual({});
    const english = body[4][2];
    expect(english.rowSpan).toBeUndefined();
    expect((english.stack as Node[]).map((line) => [line.text, line.color])).toEqual([
      ['Anglais', '#111111'],
    ]);
    const sport = body[5][3];
    expect(sport.fillColor).toBeUndefined();
    expect((sport.stack as Node[])[0].color).toBe('#1a1a1a');
    expect(body[1][2]).toEqual({ text: '', fillColor: '#fcfcfc' });
  });
});

describe('levelGridPdf', () => {
  /** The course cells of a table body, with their row, column and span. */
  const courses = (body: Node[][]) =>
    body.flatMap((row, rowIndex) =>
      row.flatMap((cell, column) =>
        cell.stack ? [{ row: rowIndex, column, span: (cell.rowSpan as number | undefined) ?? 1, cell }] : [],
      ),
    );

  test.each(levelSchools)('$name: every session drawn at its own start, for its own length', (school) => {
    const cells = levelCells(school.project, school.levelId);
    const grid = school.project.time_grid;
    const table = levelGridPdf(grid, cells).table;
    const drawn = courses(table.body as Node[][]);
    expect(drawn).toHaveLength(school.sessions);
    // Two header rows (days, then classes), then one row per period.
    const starts = (list: { row: number; span: number; title: string }[]) =>
      list.map(({ row, span, title }) => `${row}:${span}:${title}`).sort();
    expect(
      starts(
        drawn.map(({ row, span, cell }) => ({ row, span, title: (cell.stack as Node[])[0].text as string })),
      ),
    ).toEqual(
      starts(cells.map((cell) => ({ row: cell.period + 2, span: cell.duration, title: cell.title }))),
    );
    // No two courses share a column of a row, however their spans overlap.
    const taken = new Set<string>();
    for (const { row, column, span } of drawn) {
      for (let covered = row; covered < row + span; covered++) {
        expect(taken.has(`${covered}:${column}`)).toBe(false);
        taken.add(`${covered}:${column}`);
      }
    }
    // Each teaching period keeps its row's height, whatever spans it.
    const heights = table.heights as (row: number) => unknown;
    expect(grid.periods.map((period, index) => (period.is_break ? 'auto' : heights(index + 2)))).toEqual(
      grid.periods.map((period) => (period.is_break ? 'auto' : 34)),
    );
  });

  test('each day holds a column per class, named in a second header row; a course keeps its colour', () => {
    const [, clash] = levelSchools;
    const cells = levelCells(clash.project, clash.levelId);
    const body = levelGridPdf(clash.project.time_grid, cells).table.body as Node[][];
    // 4e A has two courses at once: it takes two columns, 4e B one.
    expect(body[1].slice(1, 4).map((cell) => cell.text)).toEqual(['4e A', '4e A', '4e B']);
    expect(body[0][1]).toMatchObject({ text: 'Lundi', colSpan: 3 });
    expect(body[0].length).toBe(1 + 6 * 3);
    const french = courses(body).find(({ cell }) => (cell.stack as Node[])[0].text === 'Français');
    expect(french?.cell.fillColor).toBe('#2a78d6');
    expect((french?.cell.stack as Node[])[0]).toMatchObject({ bold: true, fontSize: 8, color: '#ffffff' });
  });
});
