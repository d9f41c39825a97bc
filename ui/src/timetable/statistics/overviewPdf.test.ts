// @vitest-environment node
// « Télécharger en PDF » of the levels' overview, rendered by pdfmake and read back with pdf.js.
import { expect, test } from 'vitest';

import { multiTimetablePdf } from '../../documents/pdf/timetablePdf';
import { levelSchools } from '../../documents/testing/levelSchools';
import { readPdf } from '../../documents/testing/readPdf.mjs';
import { overviewPages } from './overviewPages';

test.each(levelSchools)(
  'the levels’ overview as PDF draws every course in its class’s column, each page on one sheet: $name',
  async ({ project, levelId, sessions }) => {
    const pages = overviewPages(project, 'level', [{ id: levelId, label: 'Quatrième' }]);
    const pdf = await readPdf(await multiTimetablePdf(project.time_grid, pages));
    expect(pdf.pages).toHaveLength(pages.length);
    // Each course names its teacher once: none hides under another class's longer course.
    const teachers = pdf.pages.flatMap((page) => page.texts.filter((text) => text.text === 'Awa Diop'));
    expect(teachers).toHaveLength(sessions);
    for (const [index, page] of pdf.pages.entries()) {
      for (const name of pages[index].levelClasses ?? []) expect(page.all).toContain(name);
    }
  },
  60_000,
);
