import ExcelJS from 'exceljs';

/** A course cell as PLANETE writes it: the hours, the subject and the teacher on their own lines. */
export interface SheetCourse {
  day: number;
  /** Rows after the day row that the course's merged block covers, counted from 1. */
  rows: [number, number];
  text: string;
}

export interface PlaneteSheet {
  name: string;
  className?: string;
  level?: string;
  courses: SheetCourse[];
  /** Extra cells written as they are, [row, column, value]. */
  cells?: [number, number, ExcelJS.CellValue][];
  /** The row of the day names; 6 when absent. */
  dayRow?: number;
}

const dayHeaders = ['LUNDI', 'MARDI', 'MERCREDI', 'JEUDI', 'VENDREDI', 'SAMEDI'];

/** A workbook shaped like a PLANETE class timetable export: header lines, day row, merged course blocks. */
export async function planeteWorkbook(sheets: PlaneteSheet[]): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  for (const sheet of sheets) {
    const page = workbook.addWorksheet(sheet.name);
    page.getCell(1, 1).value = 'CEM DE PIKINE EST [CODE 1234]';
    page.getCell(2, 1).value = 'IEF PIKINE';
    if (sheet.className !== undefined) {
      page.getCell(3, 1).value = 'Classe :';
      page.getCell(3, 2).value = sheet.className;
    }
    if (sheet.level !== undefined) {
      page.getCell(4, 1).value = 'Niveau';
      page.getCell(4, 2).value = sheet.level;
    }
    const dayRow = sheet.dayRow ?? 6;
    page.getCell(dayRow, 1).value = 'Heures';
    dayHeaders.forEach((name, day) => (page.getCell(dayRow, day + 2).value = name));
    for (let hour = 0; hour < 10; hour++) page.getCell(dayRow + 1 + hour, 1).value = `${8 + hour}h`;
    for (const course of sheet.courses) {
      const [first, last] = course.rows;
      const column = course.day + 2;
      page.getCell(dayRow + first, column).value = course.text;
      if (last > first) page.mergeCells(dayRow + first, column, dayRow + last, column);
    }
    for (const [row, column, value] of sheet.cells ?? []) page.getCell(row, column).value = value;
  }
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}
