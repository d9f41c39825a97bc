import type { Cell, Worksheet } from 'exceljs';

import { loadExcel } from '../../lib/excelModule';
import {
  collapseSpaces,
  dayIndexOf,
  dayNames,
  parseCourseCell,
  parseTimeRange,
  type ParsedSession,
  type ParsedTimetable,
} from '../timetableText';

/** Shown for bytes the workbook library cannot open: an old .xls, a truncated or foreign file. */
export const unreadableWorkbook =
  "Ce fichier n'est pas un classeur Excel (.xlsx) lisible. Un fichier .xls doit d'abord être enregistré au format .xlsx.";

export const noDayRow = 'Impossible de repérer la ligne des jours ("Lundi", "Mardi"...) dans cette feuille.';
export const noClassName = 'Nom de classe introuvable dans le fichier — à vérifier après import.';
export const noCourse =
  "Aucun cours reconnu dans ce fichier — vérifiez qu'il s'agit bien d'un emploi du temps par classe.";
export const emptyWorkbook = 'Fichier Excel vide.';

export function unreadableCourse(day: number, text: string): string {
  return `Cours illisible (${dayNames[day]}) : « ${collapseSpaces(text)} » — à ajouter à la main.`;
}

const establishmentPattern = /\[\s*CODE|CEM |LYCEE|LYC[ÉE]E|COLL[ÈE]GE|IEF /i;
/** Header lines are sought this far down; the courses are read to the last row. */
const headerRows = 40;

/** A cell's text, or null: rich text joined, a link's text, a formula's result; dates give null. */
export function excelCellText(cell: Pick<Cell, 'value'>): string | null {
  const value = cell.value as unknown;
  if (value === null || value === undefined) return null;
  if (typeof value === 'object') {
    const record = value as { richText?: { text: string }[]; text?: unknown; result?: unknown };
    if (Array.isArray(record.richText)) return record.richText.map((run) => run.text).join('');
    if (typeof record.text === 'string') return record.text;
    if ('formula' in record || 'sharedFormula' in record) {
      return record.result === undefined || record.result === null ? null : String(record.result);
    }
    return null;
  }
  const text = String(value).trim();
  return text === '' ? null : text;
}

function textAt(sheet: Worksheet, row: number, column: number): string | null {
  const text = excelCellText(sheet.getRow(row).getCell(column));
  return text === null || text === '' ? null : text;
}

/** One PLANETE class worksheet: header lines, a row of day names, then one course per day cell. */
export function readExcelSheet(sheet: Worksheet): ParsedTimetable {
  let establishment: string | null = null;
  let className: string | null = null;
  let level: string | null = null;
  let headerRow: number | null = null;
  const dayColumns: { column: number; day: number }[] = [];
  const columns = sheet.columnCount;

  for (let row = 1; row <= Math.min(sheet.rowCount, headerRows); row++) {
    const texts: { column: number; text: string }[] = [];
    for (let column = 1; column <= columns; column++) {
      const text = textAt(sheet, row, column);
      if (text !== null) texts.push({ column, text });
    }
    if (establishment === null && texts.some(({ text }) => establishmentPattern.test(text))) {
      const first = collapseSpaces(texts[0].text);
      establishment = first === '' ? null : first;
    }
    for (const { column, text } of texts) {
      const upper = text.toUpperCase();
      const right = () => textAt(sheet, row, column + 1)?.trim() || null;
      if (upper.startsWith('CLASSE')) className = right();
      if (upper.startsWith('NIVEAU')) level = right();
    }
    if (headerRow === null && texts.filter(({ text }) => dayIndexOf(text) !== null).length >= 3) {
      headerRow = row;
      for (const { column, text } of texts) {
        const day = dayIndexOf(text);
        if (day !== null) dayColumns.push({ column, day });
      }
    }
  }

  if (headerRow === null) return { className, level, establishment, sessions: [], warnings: [noDayRow] };
  const warnings: string[] = [];
  if (className === null) warnings.push(noClassName);

  const sessions: ParsedSession[] = [];
  const taken = new Set<string>();
  for (let row = headerRow + 1; row <= sheet.rowCount; row++) {
    for (const { column, day } of dayColumns) {
      const text = textAt(sheet, row, column);
      if (text === null) continue;
      const course = parseCourseCell(text);
      if (!course) {
        if (parseTimeRange(text)) warnings.push(unreadableCourse(day, text));
        continue;
      }
      // The cells of a merged block all read as the block's text: the course is taken once.
      const key = JSON.stringify([
        day,
        course.startMinutes,
        course.endMinutes,
        course.subjectName,
        course.teacherName,
      ]);
      if (taken.has(key)) continue;
      taken.add(key);
      sessions.push({ day, ...course });
    }
  }
  if (sessions.length === 0) warnings.push(noCourse);
  return { className, level, establishment, sessions, warnings };
}

/** Every class sheet of a workbook that holds courses; the first sheet alone when none does. */
export async function readExcelTimetables(bytes: Uint8Array): Promise<ParsedTimetable[]> {
  const ExcelJS = await loadExcel();
  const workbook = new ExcelJS.Workbook();
  try {
    await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
  } catch {
    throw new Error(unreadableWorkbook);
  }
  const sheets = workbook.worksheets;
  if (sheets.length === 0) {
    return [{ className: null, level: null, establishment: null, sessions: [], warnings: [emptyWorkbook] }];
  }
  const read = sheets.map((sheet) => {
    const timetable = readExcelSheet(sheet);
    if (sheets.length > 1 && timetable.className === null) timetable.className = sheet.name;
    return timetable;
  });
  const withCourses = read.filter((timetable) => timetable.sessions.length > 0);
  return withCourses.length > 0 ? withCourses : [read[0]];
}
