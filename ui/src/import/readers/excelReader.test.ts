import { describe, expect, it } from 'vitest';

import { excelCellText, noClassName, noDayRow, readExcelTimetables, unreadableWorkbook } from './excelReader';
import { planeteWorkbook } from '../testing/planeteWorkbook';

describe('cell text', () => {
  it.each<[unknown, string | null]>([
    [null, null],
    ['  6e A  ', '6e A'],
    ['   ', null],
    [12, '12'],
    [{ richText: [{ text: '08:00 - 09:00\nMath' }, { text: 's' }] }, '08:00 - 09:00\nMaths'],
    [{ text: 'Lycée', hyperlink: 'http://example.org' }, 'Lycée'],
    [{ formula: 'A1', result: 'LUNDI' }, 'LUNDI'],
    [{ formula: 'A1' }, null],
    [new Date(Date.UTC(2026, 8, 14)), null],
  ])('%j reads %j', (value, text) => expect(excelCellText({ value } as never)).toBe(text));
});

describe('PLANETE workbooks', () => {
  it('reads each class sheet: header lines, merged course blocks taken once, unreadable cells named', async () => {
    const bytes = await planeteWorkbook([
      {
        name: 'Feuil1',
        className: '6ème A',
        level: '6ème',
        courses: [
          { day: 0, rows: [1, 2], text: '08:00 - 10:00\nMATHEMATIQUES\nM. Diop' },
          { day: 1, rows: [3, 3], text: '10h-11h\nHistoire et\nGéographie\nMme Sarr\nSalle 4' },
          { day: 2, rows: [1, 3], text: '8h-9h' },
          { day: 3, rows: [5, 5], text: 'Récréation' },
        ],
      },
      { name: 'Feuil2', courses: [{ day: 4, rows: [1, 1], text: '8h-9h\nAnglais (1h)\n[M. Ba]' }] },
    ]);
    const [first, second] = await readExcelTimetables(bytes);
    expect(first).toEqual({
      className: '6ème A',
      level: '6ème',
      establishment: 'CEM DE PIKINE EST [CODE 1234]',
      sessions: [
        { day: 0, startMinutes: 480, endMinutes: 600, subjectName: 'MATHEMATIQUES', teacherName: 'M. Diop' },
        {
          day: 1,
          startMinutes: 600,
          endMinutes: 660,
          subjectName: 'Histoire et Géographie',
          teacherName: 'Mme Sarr',
        },
      ],
      // Only parsed courses are taken once: the merged unreadable block warns for each of its cells.
      warnings: Array(3).fill('Cours illisible (mercredi) : « 8h-9h » — à ajouter à la main.'),
    });
    // With several sheets, a sheet that names no class takes the sheet's name.
    expect(second.className).toBe('Feuil2');
    expect(second.sessions).toEqual([
      { day: 4, startMinutes: 480, endMinutes: 540, subjectName: 'Anglais', teacherName: 'M. Ba' },
    ]);
  });

  it('keeps only the sheets with courses, and names a lone sheet nothing', async () => {
    const twoSheets = await planeteWorkbook([
      { name: '6e A', courses: [{ day: 0, rows: [1, 1], text: '8h-9h\nSVT\nM. Ndiaye' }] },
      { name: 'Feuil2', courses: [] },
    ]);
    const read = await readExcelTimetables(twoSheets);
    // The sheet warned before the workbook lent it its name; the warning stays.
    expect(read.map((sheet) => [sheet.className, sheet.warnings])).toEqual([['6e A', [noClassName]]]);

    const alone = await readExcelTimetables(
      await planeteWorkbook([
        { name: '6e A', courses: [{ day: 0, rows: [1, 1], text: '8h-9h\nSVT\nM. Ndiaye' }] },
      ]),
    );
    expect(alone[0].className).toBeNull();
    expect(alone[0].warnings).toEqual([noClassName]);
  });

  it('gives the first sheet with its warnings when no sheet holds a course', async () => {
    const read = await readExcelTimetables(
      await planeteWorkbook([
        { name: 'A', className: '5e B', courses: [], dayRow: 41 },
        { name: 'B', className: '5e C', courses: [] },
      ]),
    );
    expect(read).toEqual([
      {
        className: '5e B',
        level: null,
        establishment: 'CEM DE PIKINE EST [CODE 1234]',
        sessions: [],
        warnings: [noDayRow],
      },
    ]);
  });
});

describe('files that are no workbook', () => {
  it.each([
    [
      'an old .xls (OLE header)',
      Uint8Array.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0, 0, 0]),
    ],
    ['a text file', new TextEncoder().encode('Lundi;Mardi\n8h-9h;Maths\n')],
    ['an empty file', new Uint8Array()],
  ])('%s is refused in French', async (_, bytes) => {
    await expect(readExcelTimetables(bytes)).rejects.toThrow(unreadableWorkbook);
  });

  it('refuses a truncated workbook in French', async () => {
    const whole = await planeteWorkbook([{ name: 'A', className: '6e A', courses: [] }]);
    await expect(readExcelTimetables(whole.slice(0, Math.floor(whole.length / 2)))).rejects.toThrow(
      unreadableWorkbook,
    );
  });
});
