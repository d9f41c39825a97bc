// @vitest-environment node
// The documents rendered by pdfmake with the Roboto fonts, then read back with pdf.js.
import type { Content } from 'pdfmake/interfaces';
import { describe, expect, test } from 'vitest';

import type { TimeGrid } from '../../lib/documentTypes';
import { fitScales } from '../constants';
import { generationDate } from '../format';
import { levelSchools } from '../testing/levelSchools';
import { readPdf } from '../testing/readPdf.mjs';
import { levelCells } from '../timetable/levelCells';
import { levelLanes } from '../timetable/levelLanes';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import { documentHeaderPdf } from './documentHeaderPdf';
import { type BaseDefinition, fitSectionsToOnePage, fitSectionToOnePage, type LayOut } from './fitSections';
import { fitToPages } from './fitToPages';
import { pageCountTracker, pageFooter } from './pageFooter';
import { createPdfBase64, loadPdfEngine } from './pdfModule';
import { tableReportPdf } from './tableReportPdf';
import { levelTimetablePdf, multiTimetablePdf, timetablePdf } from './timetablePdf';
import { timetableGridPdf } from './timetableGridPdf';

const A4_LANDSCAPE = [841.89, 595.28];
const days = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'];

/** A week of `teaching` periods with a break after the second, and after the last when `lunch`. */
function week(teaching: number, dayCount = 5, lunch = false): TimeGrid {
  const periods = Array.from({ length: teaching }, (_, index) => ({
    label: `${8 + index}h-${9 + index}h`,
    is_break: false,
  }));
  periods.splice(2, 0, { label: '10h-10h15', is_break: true });
  if (lunch) periods.push({ label: '13h-15h', is_break: true }, { label: '15h-16h', is_break: false });
  return { days: days.slice(0, dayCount), periods };
}

/** Every teaching slot of the week filled with a three-line course. */
function fullWeek(grid: TimeGrid, title = 'Mathématiques'): TimetableCell[] {
  return grid.days.flatMap((_, day) =>
    grid.periods.flatMap((period, index) =>
      period.is_break
        ? []
        : [
            {
              day,
              period: index,
              duration: 1,
              title,
              subtitle: 'Awa Diallo',
              room: 'Salle 12',
              color: '#184f95',
            },
          ],
    ),
  );
}

const header: DocumentHeader = {
  schoolName: 'Lycée « Élites » de Thiès & Co',
  subtitle: 'Thiès — IA : Thiès — Année scolaire : 2026-2027',
  personLine: 'Enseignant : Éric Ndiaye — Matricule : 654321/B',
  title: 'Emploi du temps — 2nde S1',
};

/** The font size a text is drawn at on a page. */
function sizeOf(page: { texts: { text: string; fontSize: number }[] }, text: string): number | undefined {
  return page.texts.find((item) => item.text === text)?.fontSize;
}

/** The scale a full week of `teaching` periods is fitted at on one page. */
function fittedScale(teaching: number): Promise<number> {
  const grid = week(teaching);
  const cells = fullWeek(grid);
  return fitToPages((s) => ({
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [16, 16, 16, 34],
    content: [...documentHeaderPdf(header, s), timetableGridPdf(grid, cells, s)],
    footer: pageFooter('1 janvier 2027'),
  }));
}

test('one timetable: an A4 landscape page, its French texts as typed, fonts embedded', async () => {
  const grid = week(5, 5, true);
  const cells = fullWeek(grid).filter((cell) => cell.period < 6);
  const pdf = await readPdf(await timetablePdf(header, grid, cells));
  expect(pdf.header).toBe('%PDF-');
  expect(pdf.pages).toHaveLength(1);
  const [page] = pdf.pages;
  expect(page.size.map((side) => +side.toFixed(2))).toEqual(A4_LANDSCAPE);
  for (const text of [
    'Lycée « Élites » de Thiès & Co',
    'Thiès — IA : Thiès — Année scolaire : 2026-2027',
    'Enseignant : Éric Ndiaye — Matricule : 654321/B',
    'Emploi du temps — 2nde S1',
    'Pause / récréation',
    'Mathématiques',
    'VORNE — Suite BRANTEX',
    `Généré le ${generationDate()} — page 1/1`,
  ]) {
    expect(page.all).toContain(text);
  }
  // The brand line is drawn with character spacing: pdf.js reads it letter by letter.
  expect(page.all.replace(/ /g, '')).toContain("VORNE—Logicield'EmploiduTempsetdeSuiviAcadémique");
  // The lunch break follows the last used period: it and the afternoon are left out.
  expect(page.all).not.toContain('13h-15h');
  expect(page.all).not.toContain('15h-16h');
  expect(page.texts.every((text) => text.fontEmbedded)).toBe(true);
}, 60_000);

describe('fitting a timetable to one page', () => {
  test('one too large at 1 that fits at 0.8 is drawn at 0.8, head included', async () => {
    expect(await fittedScale(8)).toBe(0.8);
    const grid = week(8);
    const [page, ...more] = (await readPdf(await timetablePdf(header, grid, fullWeek(grid)))).pages;
    expect(more).toEqual([]);
    expect(sizeOf(page, header.schoolName)).toBe(15 * 0.8);
    expect(sizeOf(page, 'Lundi')).toBe(11 * 0.8);
  }, 60_000);

  test('one that fits only at 0.5 has its grid at 0.5 and its head at 0.75', async () => {
    expect(await fittedScale(14)).toBe(0.5);
    const grid = week(14);
    const [page, ...more] = (await readPdf(await timetablePdf(header, grid, fullWeek(grid)))).pages;
    expect(more).toEqual([]);
    expect(sizeOf(page, header.schoolName)).toBe(15 * 0.75);
    expect(sizeOf(page, 'Lundi')).toBe(11 * 0.5);
  }, 60_000);

  test('one that never fits runs onto more pages at 0.5, the day names repeated', async () => {
    const grid = week(60);
    const { pages } = await readPdf(await timetablePdf(header, grid, fullWeek(grid)));
    expect(pages.length).toBeGreaterThan(1);
    for (const page of pages) expect(sizeOf(page, 'Mardi')).toBe(5.5);
    expect(pages.at(-1)!.all).toContain(`page ${pages.length}/${pages.length}`);
  }, 60_000);
});

test('several timetables: each starts its page, the footers count the whole document', async () => {
  const grid = week(4);
  const pages: TimetablePage[] = ['6e A', '6e B', '6e C'].map((name) => ({
    header: { ...header, personLine: null, title: `Emploi du temps — ${name}` },
    cells: fullWeek(grid, name),
  }));
  const pdf = await readPdf(await multiTimetablePdf(grid, pages));
  expect(
    pdf.pages.map((page) => page.texts.find((text) => text.text.startsWith('Emploi du temps'))?.text),
  ).toEqual(['Emploi du temps — 6e A', 'Emploi du temps — 6e B', 'Emploi du temps — 6e C']);
  expect(pdf.pages.map((page) => /page \d\/\d/.exec(page.all)?.[0])).toEqual([
    'page 1/3',
    'page 2/3',
    'page 3/3',
  ]);
}, 60_000);

test('fitting in one layout per scale (several timetables) or one in all (one timetable) chooses what the search as written does', async () => {
  const base: BaseDefinition = {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [24, 24, 24, 40],
    footer: pageFooter('x'),
  };
  const grids = [4, 8, 10, 13, 30].map((teaching) => week(teaching, 6));
  const section = (index: number, scale: number): Content[] => [
    ...documentHeaderPdf(header, scale),
    timetableGridPdf(grids[index], fullWeek(grids[index]), scale),
  ];
  const engine = await loadPdfEngine();
  const layOut: LayOut = (definition) => engine.layOutPdf(definition);
  const fast = await fitSectionsToOnePage(layOut, grids.length, section, base);
  const single: number[] = [];
  for (let index = 0; index < grids.length; index++) {
    single.push(await fitSectionToOnePage(layOut, (scale) => section(index, scale), base));
  }

  // The search as written: every scale of every page rendered whole, alone, until one page is enough.
  const literal: number[] = [];
  for (let index = 0; index < grids.length; index++) {
    let chosen = fitScales.at(-1)!;
    for (const scale of fitScales) {
      pageCountTracker.pages = 0;
      await createPdfBase64({ ...base, content: section(index, scale) });
      if (pageCountTracker.pages <= 1) {
        chosen = scale;
        break;
      }
    }
    literal.push(chosen);
  }
  expect(fast).toEqual(literal);
  expect(single).toEqual(literal);
  expect(new Set(fast).size).toBeGreaterThan(3);
}, 120_000);

test.each(levelSchools)(
  'a level, $name: every course on a page, whole days, classes cut over pages, never smaller',
  async (school) => {
    const { project, levelId } = school;
    const cells = levelCells(project, levelId);
    const { pages } = await readPdf(
      await levelTimetablePdf({ ...header, title: 'Emploi du temps — Quatrième' }, project.time_grid, cells),
    );
    const width = A4_LANDSCAPE[0];
    const classes = [...new Set(cells.map((cell) => cell.className))];
    for (const page of pages) {
      for (const text of page.texts) {
        expect(text.x + text.width).toBeLessThanOrEqual(width - 16 + 0.01);
        expect(text.fontSize).toBeGreaterThanOrEqual(7.2);
      }
      for (const day of project.time_grid.days) expect(page.all).toContain(day);
    }
    // Each course names its teacher once, on one line.
    const drawn = pages.flatMap((page) => page.texts.filter((text) => text.text === 'Awa Diop'));
    expect(drawn).toHaveLength(school.sessions);
    // Two columns of a six-day week share a page here ("Mathématiques" whole in each): a class
    // with two courses at once takes two. Each page's title names its classes, in order.
    expect(pages).toHaveLength(Math.ceil(levelLanes(cells).lanes.length / 2));
    if (pages.length > 1) {
      const titles = pages.map(
        (page) => page.texts.find((text) => text.text.startsWith('Emploi du temps'))?.text ?? '',
      );
      expect(
        titles.flatMap((title) => title.replace('Emploi du temps — Quatrième — ', '').split(', ')),
      ).toEqual(classes);
    }
  },
  60_000,
);

test('a table report runs over several pages with its header row on each', async () => {
  const rows = Array.from({ length: 60 }, (_, index) => ({
    classe: `Classe ${index + 1}`,
    heures: `${index}h`,
  }));
  const { pages } = await readPdf(
    await tableReportPdf(
      { ...header, personLine: null, title: "Statistiques de l'emploi du temps — Classes / groupes" },
      [
        { key: 'classe', label: 'Classe / groupe' },
        { key: 'heures', label: 'Heures programmées', align: 'right' },
        { key: 'absent', label: 'Matières' },
      ],
      rows,
    ),
  );
  expect(pages.length).toBeGreaterThan(1);
  for (const page of pages) {
    expect(page.size.map((side) => +side.toFixed(2))).toEqual(A4_LANDSCAPE);
    expect(page.all).toContain('Heures programmées');
  }
  expect(pages[0].all).toContain("Statistiques de l'emploi du temps — Classes / groupes");
  expect(sizeOf(pages[0], header.schoolName)).toBe(16);
  expect(pages.at(-1)!.all).toContain('Classe 60');
}, 60_000);
