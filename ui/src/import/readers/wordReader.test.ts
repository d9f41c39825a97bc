import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';

import { wordDocument, type WordBlock, type WordCell } from '../testing/wordDocument';
import {
  invalidWord,
  noClassTable,
  parseWordTable,
  readWordTimetables,
  rowTimeRange,
  tablesNotRecognised,
  teacherTablesSkipped,
  wordTeacherTimetable,
} from './wordReader';
import { tableTitle } from './wordTables';

const header = ['Horaires', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'];
const summary = (
  sessions: {
    day: number;
    startMinutes: number;
    endMinutes: number;
    subjectName: string;
    teacherName: string;
  }[],
) => sessions.map((s) => `${s.day} ${s.startMinutes}-${s.endMinutes} ${s.subjectName} / ${s.teacherName}`);

/** A class table: header row, one row per hour from 8h with Monday and Tuesday cells, then a free hour. */
function classTable(cells: [WordCell, WordCell][]): WordCell[][] {
  const rows = [...cells, ['', ''] as [WordCell, WordCell]];
  return [
    header,
    ...rows.map(([monday, tuesday], index) => [`${8 + index}h-${9 + index}h`, monday, tuesday, '', '', '']),
  ];
}

describe('tables', () => {
  it('joins a course merged over two rows, and repeated rows within five minutes', () => {
    const grid = [
      header,
      ['08:00-09:00', 'Maths\nM. X', 'SVT\nMme Y', '', '', ''],
      ['09:05-10:00', 'Maths\nM. X', 'SVT\nMme Y', '', '', ''],
      ['10:10-11:00', 'Maths\nM. X', 'Récré', '', '', ''],
      ['11:00-12:00', 'Pause déjeuner', 'SVT\nMme Y', '', '', ''],
    ];
    expect(summary(parseWordTable(grid).sessions)).toEqual([
      '0 480-600 Maths / M. X',
      '0 610-660 Maths / M. X',
      '0 660-720 Pause déjeuner / ',
      '1 480-600 SVT / Mme Y',
      '1 660-720 SVT / Mme Y',
    ]);
  });

  it('takes the times from a day’s own first column when it holds times', () => {
    const grid = [
      ['6e A', 'Lundi', 'Lundi', 'Mardi', 'Mercredi'],
      ['Heures', '08h00', 'Anglais\nM. B', '', ''],
      ['', '09h00', 'Anglais\nM. B', '', ''],
      ['', '', '', '', ''],
    ];
    const table = parseWordTable([['Horaires', ...grid[0].slice(1)], ...grid.slice(1)]);
    expect(summary(table.sessions)).toEqual(['0 480-600 Anglais / M. B']);
  });

  it('reads a table whose days run down the first column', () => {
    const table = parseWordTable([
      ['', '8h-9h', '9h-10h'],
      ['Lundi', 'Maths\nM. X', 'SVT\nMme Y'],
      ['Mardi', 'EPS\nM. Z', ''],
      ['Mercredi', '', 'Arabe\nM. A'],
    ]);
    expect(table.className).toBeNull();
    expect(summary(table.sessions)).toEqual([
      '0 480-540 Maths / M. X',
      '0 540-600 SVT / Mme Y',
      '1 480-540 EPS / M. Z',
      '2 540-600 Arabe / M. A',
    ]);
  });

  it.each([
    [['8h', '9h'], 0, [480, 540]],
    [['8h'], 0, [480, 540]],
    [['08h00 09h30'], 0, [480, 570]],
    [['09h00 08h00'], 0, null],
    [['Matin'], 0, null],
  ])('row times of %j', (cells, row, expected) => {
    const grid = cells.map((text) => [text]);
    const range = rowTimeRange(grid, row, 0);
    expect(range && [range.startMinutes, range.endMinutes]).toEqual(expected);
  });

  it.each([
    [['Classe : 4ème B (28 élèves)'], '4ème B'],
    [['Emploi du temps de la 6e A'], '6e A'],
    [['Emploi du temps classe TL1'], 'TL1'],
    [['Classe : 5e C', 'Lycée de Thiès'], '5e C'],
    [['Lycée de Thiès'], null],
  ])('title of %j', (paragraphs, title) => expect(tableTitle(paragraphs)).toBe(title));
});

describe('documents', () => {
  const sixA: WordBlock[] = [
    { paragraph: 'Emploi du temps de la 6e A' },
    { table: classTable([['Maths\nM. X', 'SVT\nMme Y']]) },
  ];

  it('spans, vertical merges, titles, teachers’ tables and short tables', async () => {
    const result = await readWordTimetables(
      await wordDocument([
        ...sixA,
        { paragraph: 'Enseignant : M. Z' },
        { table: classTable([['6e A', '6e B']]) },
        { table: [header, ['8h-9h', 'Maths']] },
        {
          table: [
            ['Horaires', 'Lundi', 'Mardi', 'Mercredi', { text: 'Jeudi', span: 2 }],
            ['8h-9h', { text: 'Anglais\nMme B', merge: 'restart' }, '', '', '', ''],
            ['9h-10h', { merge: 'continue' }, '', '', '', ''],
          ],
        },
      ]),
    );
    expect(result.tables.map((table) => [table.label, summary(table.parsed.sessions)])).toEqual([
      ['6e A', ['0 480-540 Maths / M. X', '1 480-540 SVT / Mme Y']],
      ['Tableau 2', ['0 480-600 Anglais / Mme B']],
    ]);
    expect(result.warnings).toEqual([teacherTablesSkipped(1)]);
  });

  it('counts tables that hold no course, and says when no class table is found', async () => {
    const empty = {
      table: [header, ['8h-9h', '', '', '', '', ''], ['9h-10h', 'Récréation', '', '', '', '']],
    };
    expect((await readWordTimetables(await wordDocument([...sixA, empty]))).warnings).toEqual([
      tablesNotRecognised(1),
    ]);
    expect(await readWordTimetables(await wordDocument([empty]))).toEqual({
      tables: [],
      warnings: [noClassTable],
    });
  });

  it('refuses a teacher’s document, by its titles or by classes in its cells', async () => {
    const byTitle = [
      { paragraph: 'Emploi du temps du professeur Diop' },
      { table: classTable([['Maths', '']]) },
    ];
    expect(await readWordTimetables(await wordDocument(byTitle))).toEqual({
      tables: [],
      warnings: [wordTeacherTimetable],
    });
    const byCells = [{ table: classTable([['6e A\nMaths', '4ème B\nMaths']]) }];
    expect((await readWordTimetables(await wordDocument(byCells))).warnings).toEqual([wordTeacherTimetable]);
  });

  it('refuses files that are no Word document in French', async () => {
    await expect(readWordTimetables(new TextEncoder().encode('pas une archive'))).rejects.toThrow(
      invalidWord,
    );
    await expect(readWordTimetables(await wordDocument('<w:document><w:body><w:p>'))).rejects.toThrow(
      invalidWord,
    );
    const zip = new JSZip();
    zip.file('autre.xml', '<a/>');
    const noPart = await zip.generateAsync({ type: 'uint8array' });
    expect(await readWordTimetables(noPart)).toEqual({ tables: [], warnings: [invalidWord] });
  });
});
