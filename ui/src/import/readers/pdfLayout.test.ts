import { describe, expect, it } from 'vitest';

import {
  noDayColumns,
  noPdfCourse,
  noPdfText,
  parsePdfTimetable,
  readPdfTimetables,
  teacherTimetable,
  type TextItem,
} from './pdfLayout';

const days = ['LUNDI', 'MARDI', 'MERCREDI', 'JEUDI', 'VENDREDI'];
const columnX = (day: number) => 120 + 100 * day;

/** A page as PLANETE prints it: title line, day row at y 700, then what the test adds. */
function page(title: string | null, body: TextItem[]): TextItem[] {
  const items: TextItem[] = [];
  if (title !== null) items.push({ str: title, x: 40, y: 760 });
  days.forEach((str, day) => items.push({ str, x: columnX(day), y: 700 }));
  return [...items, ...body];
}

/** A cell that carries its own hours: one item per line, 12 units apart. */
function cell(day: number, top: number, lines: string[]): TextItem[] {
  return lines.map((str, index) => ({ str, x: columnX(day) + 2, y: top - 12 * index }));
}

/** The time column: one label per hour from 8h, 40 units apart, starting at y 680. */
function timeColumn(labels: string[]): TextItem[] {
  return labels.map((str, index) => ({ str, x: 30, y: 680 - 40 * index }));
}
const rowY = (index: number) => 680 - 40 * index;

describe('time-in-cell layout', () => {
  it('reads the title, the class and each cell, ignoring stamps and page numbers', () => {
    const result = parsePdfTimetable(
      page('CEM Pikine Est · Classe : 6e A · Année 2024-2025', [
        ...cell(0, 680, ['08:00 - 10:00', 'MATHEMATIQUES', 'M. Diop']),
        ...cell(0, 600, ['10:00 - 11:00', 'SVT', 'Mme Fall']),
        ...cell(2, 680, ['Histoire et', 'Géographie', 'M. Sy', '08:00 - 09:00']),
        ...cell(3, 680, ['08:00 - 09:00']),
        { str: 'Généré le 12/09/2024', x: 130, y: 100 },
        { str: 'Page 2', x: 400, y: 100 },
        { str: '08:00', x: 330, y: 300 },
      ]),
    );
    expect(result.className).toBe('6e A');
    expect(result.establishment).toBe('CEM Pikine Est');
    expect(
      result.sessions.map((s) => [s.day, s.startMinutes, s.endMinutes, s.subjectName, s.teacherName]),
    ).toEqual([
      [0, 480, 600, 'MATHEMATIQUES', 'M. Diop'],
      [0, 600, 660, 'SVT', 'Mme Fall'],
      [2, 480, 540, 'Histoire et Géographie', 'M. Sy'],
    ]);
    expect(result.warnings).toEqual([
      'Cours illisible dans le PDF (jeudi) : « 08:00 - 09:00 » — à ajouter à la main.',
    ]);
  });

  it('gives an item exactly between two columns to the left one', () => {
    const between = { str: '8h-9h Anglais M. Ba', x: (columnX(1) + columnX(2)) / 2, y: 680 };
    expect(parsePdfTimetable(page('Emploi du temps — 5e B', [between])).sessions[0].day).toBe(1);
  });

  it('refuses pages without day columns and teachers’ pages', () => {
    expect(parsePdfTimetable([{ str: 'LUNDI', x: 0, y: 0 }]).warnings).toEqual([noDayColumns]);
    expect(
      parsePdfTimetable(page('Enseignant : M. Diop', cell(0, 680, ['8h-9h', 'Maths', '6e A']))).warnings,
    ).toEqual([teacherTimetable]);
    expect(parsePdfTimetable(page('Classe : 6e A', [])).warnings).toEqual([noPdfCourse]);
  });
});

describe('time-column layout', () => {
  const labels = ['08:00 - 09:00', '09:00 - 10:00', '10:00 - 10:15', '10:15 - 11:15', '11:15 - 12:15'];
  const rows = [...timeColumn(labels), { str: 'Récréation', x: 30, y: rowY(2) - 10 }];
  const lines = (day: number, row: number, texts: string[]) =>
    texts.map((str, index) => ({ str, x: columnX(day) + 2, y: rowY(row) - 4 - 12 * index }));

  it('spans cells down the rows, counts a doubtful second hour, and splits language groups', () => {
    const result = parsePdfTimetable(
      page('Classe : 4e B', [
        ...rows,
        // Monday: two rows tall (its last line lies below the second label).
        ...lines(0, 0, ['Maths', 'M. Diop', '', '', 'x']).filter((item) => item.str !== ''),
        // Tuesday: one hour followed by a free hour: counted on two, with a warning.
        ...lines(1, 0, ['SVT', 'Mme Fall']),
        // Wednesday: one hour followed by the break: stays one hour.
        ...lines(2, 1, ['EPS', 'M. Ba']),
        // Thursday: two languages in one cell.
        ...lines(3, 3, ['Anglais', 'M. X', 'Espagnol', 'Mme Y']),
        // Friday: the dotted form.
        ...lines(4, 3, ['Anglais (M. X) · Espagnol (Mme Y)']),
        { str: 'PAUSE', x: columnX(0), y: rowY(2) - 4 },
      ]),
    );
    const found = result.sessions.map((s) => [
      s.day,
      s.startMinutes,
      s.endMinutes,
      s.subjectName,
      s.teacherName,
    ]);
    expect(found).toEqual([
      [0, 480, 600, 'Maths', 'M. Diop x'],
      [1, 480, 600, 'SVT', 'Mme Fall'],
      [2, 540, 600, 'EPS', 'M. Ba'],
      [3, 615, 735, 'Anglais', 'M. X'],
      [3, 615, 735, 'Espagnol', 'Mme Y'],
      [4, 615, 735, 'Anglais', 'M. X'],
      [4, 615, 735, 'Espagnol', 'Mme Y'],
    ]);
    expect(result.warnings).toEqual([
      "3 cours suivis d'une heure libre sont comptés sur les deux heures, car le PDF ne les distingue pas : vérifiez leur durée après l'import.",
    ]);
  });
});

describe('whole files', () => {
  const monday = (subject: string, top = 680) => cell(0, top, ['08:00 - 09:00', subject, 'M. Diop']);

  it('refuses a file without text', () => {
    expect(readPdfTimetables([[], []])).toEqual([
      { className: null, level: null, establishment: null, sessions: [], warnings: [noPdfText] },
    ]);
    expect(readPdfTimetables([])[0].warnings).toEqual([noPdfText]);
  });

  it('continues a timetable on a page without day row, below the first page', () => {
    const result = readPdfTimetables([
      page('Classe : 6e A', monday('Maths')),
      cell(1, 680, ['10:00 - 11:00', 'SVT', 'Mme Fall']),
    ]);
    expect(result).toHaveLength(1);
    expect(result[0].sessions.map((s) => s.subjectName)).toEqual(['Maths', 'SVT']);
  });

  it('merges pages of one class, and a page without class name unless its courses overlap', () => {
    const sameClass = readPdfTimetables([
      page('Classe : 6e A', monday('Maths')),
      page('Classe : 6e A', [...monday('Maths'), ...cell(1, 680, ['8h-9h', 'SVT', 'M. B'])]),
    ]);
    expect(sameClass.map((r) => r.sessions.length)).toEqual([2]);

    const apart = readPdfTimetables([
      page('Classe : 6e A', monday('Maths')),
      page(null, cell(1, 680, ['8h-9h', 'SVT', 'M. B'])),
    ]);
    expect(apart.map((r) => r.className)).toEqual(['6e A']);
    expect(apart[0].sessions).toHaveLength(2);

    const clashing = readPdfTimetables([
      page('Classe : 6e A', monday('Maths')),
      page(null, monday('Anglais')),
    ]);
    expect(clashing.map((r) => r.className)).toEqual(['6e A', null]);
  });

  it('refuses a teacher’s timetable, but keeps classes beside a single teacher page', () => {
    const classPage = (name: string) => page(`Classe : ${name}`, monday('Maths'));
    const teacherPage = page('Enseignant : M. Diop', monday('6e A'));
    expect(
      readPdfTimetables([classPage('6e A'), classPage('6e B'), classPage('6e C'), teacherPage]).map(
        (r) => r.className,
      ),
    ).toEqual(['6e A', '6e B', '6e C']);
    expect(
      readPdfTimetables([classPage('6e A'), classPage('6e B'), teacherPage, teacherPage])[0].warnings,
    ).toEqual([teacherTimetable]);
    const classCells = page('Emploi du temps — M. Diop', [
      ...monday('6e A'),
      ...cell(1, 680, ['8h-9h', '4ème B', 'x']),
      ...cell(2, 680, ['8h-9h', 'TS2', 'x']),
    ]);
    expect(readPdfTimetables([classCells])[0].warnings).toEqual([teacherTimetable]);
  });
});
