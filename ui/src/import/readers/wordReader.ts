import {
  collapseSpaces,
  dayIndexOf,
  letterKey,
  looksLikeClassName,
  parseTimeRange,
  toMinutes,
  type ParsedSession,
  type ParsedTimetable,
} from '../timetableText';
import { extractWordTables } from './wordTables';

/** One class table of a Word document, offered to the user by its label. */
export interface WordTable {
  label: string;
  parsed: ParsedTimetable;
}

export interface WordImport {
  tables: WordTable[];
  warnings: string[];
}

export interface WordHeader {
  rowIdx: number;
  timeCol: number;
  dayCols: { col: number; day: number }[];
}

export const invalidWord = 'Ce fichier ne semble pas être un document Word (.docx) valide.';
export const wordTeacherTimetable =
  'Ce document est un emploi du temps par enseignant : importez plutôt les emplois du temps par classe.';
export const noClassTable = 'Aucun emploi du temps de classe reconnu dans ce document Word.';

export function teacherTablesSkipped(count: number): string {
  return `${count} tableau(x) du document sont des emplois du temps d'enseignants : ils ne sont pas importés.`;
}

export function tablesNotRecognised(count: number): string {
  return `${count} tableau(x) du document n'ont pas été reconnus comme un emploi du temps de classe et ont été ignorés.`;
}

const breakWords = ['RECREATION', 'RECRE', 'RECR', 'PAUSE', 'INTERCLASSE'];
const timeHeader = /^(HORAIRES?|HEURES?)$/;
const timeWord = /^(horaires?|heures?)$/i;
const twoClocks = /^\s*(\d{1,2})\s*[h:]\s*(\d{2})?\s+(\d{1,2})\s*[h:]\s*(\d{2})?\s*$/i;
const oneClock = /^\s*(\d{1,2})\s*[h:]\s*(\d{2})?\s*$/i;
/** Courses a few minutes apart (a change of room) are one course. */
const joinToleranceMinutes = 5;

export function isBlankOrBreakCell(text: string): boolean {
  const key = letterKey(text);
  return key === '' || breakWords.includes(key);
}

/** Days running down the first column, hours across the first row: turned the usual way. */
export function transposeIfDaysInRows(grid: string[][]): string[][] {
  const dayRows = grid.filter((row) => row[0] !== undefined && dayIndexOf(row[0]) !== null).length;
  const timeCells = (grid[0] ?? []).filter((text) => parseTimeRange(text) !== null).length;
  if (dayRows < 3 || timeCells < 2) return grid;
  const width = Math.max(...grid.map((row) => row.length));
  const turned = Array.from({ length: width }, (_, column) => grid.map((row) => row[column] ?? ''));
  turned[0][0] = 'Horaires';
  return turned;
}

export function findWordHeader(grid: readonly string[][]): WordHeader | null {
  for (let rowIdx = 0; rowIdx < Math.min(grid.length, 5); rowIdx++) {
    const row = grid[rowIdx];
    const timeCol = row.findIndex((text) => timeHeader.test(letterKey(text)));
    const dayCols = row.flatMap((text, col) => {
      const day = dayIndexOf(text);
      return day === null ? [] : [{ col, day }];
    });
    if (timeCol >= 0 && dayCols.length >= 3) return { rowIdx, timeCol, dayCols };
  }
  return null;
}

/** A cell that gives row times: a range, two clock times, or one ("08h00"). */
const holdsTime = (text: string) =>
  parseTimeRange(text) !== null || twoClocks.test(text) || oneClock.test(text);

/** Whether at least half of the column's non-blank cells from `firstRow` down give times. */
export function columnHoldsTimes(grid: readonly string[][], firstRow: number, column: number): boolean {
  const cells = grid
    .slice(firstRow)
    .map((row) => row[column] ?? '')
    .filter((text) => text.trim() !== '');
  return cells.length > 0 && cells.filter(holdsTime).length / cells.length >= 0.5;
}

export function rowTimeRange(
  grid: readonly string[][],
  row: number,
  timeCol: number,
): { startMinutes: number; endMinutes: number } | null {
  const text = grid[row]?.[timeCol] ?? '';
  const range = parseTimeRange(text);
  if (range) return range;
  const pair = twoClocks.exec(text);
  if (pair) {
    const startMinutes = toMinutes(pair[1], pair[2]);
    const endMinutes = toMinutes(pair[3], pair[4]);
    return endMinutes > startMinutes ? { startMinutes, endMinutes } : null;
  }
  const single = oneClock.exec(text);
  if (!single) return null;
  const startMinutes = toMinutes(single[1], single[2]);
  const next = oneClock.exec(grid[row + 1]?.[timeCol] ?? '');
  const nextStart = next ? toMinutes(next[1], next[2]) : null;
  return {
    startMinutes,
    endMinutes: nextStart !== null && nextStart > startMinutes ? nextStart : startMinutes + 60,
  };
}

/** One day's courses down its content column; repeated rows of one course become one course. */
export function collectDayCourses(
  grid: readonly string[][],
  firstRow: number,
  day: number,
  timeCol: number,
  contentCol: number,
): ParsedSession[] {
  const courses: ParsedSession[] = [];
  let open: ParsedSession | null = null;
  const close = () => {
    if (open) courses.push(open);
    open = null;
  };
  for (let row = firstRow; row < grid.length; row++) {
    const times = rowTimeRange(grid, row, timeCol);
    const content = grid[row][contentCol] ?? '';
    if (!times || isBlankOrBreakCell(content)) {
      close();
      continue;
    }
    const [first, ...rest] = content.split('\n');
    const subjectName = collapseSpaces(first);
    const teacherName = collapseSpaces(rest.join(' '));
    if (subjectName === '') {
      close();
      continue;
    }
    const current = open as ParsedSession | null;
    if (
      current &&
      current.subjectName === subjectName &&
      current.teacherName === teacherName &&
      times.startMinutes - current.endMinutes <= joinToleranceMinutes
    ) {
      current.endMinutes = times.endMinutes;
      continue;
    }
    close();
    open = { day, ...times, subjectName, teacherName };
  }
  close();
  return courses;
}

/** One table: the class in its top-left cell, days across the header row, times in a column. */
export function parseWordTable(rows: string[][]): ParsedTimetable {
  const grid = transposeIfDaysInRows(rows);
  const corner = collapseSpaces(grid[0]?.[0] ?? '');
  const className = corner !== '' && !timeWord.test(corner) ? corner : null;
  const result: ParsedTimetable = { className, level: null, establishment: null, sessions: [], warnings: [] };
  const header = findWordHeader(grid);
  if (!header) return result;
  const firstRow = header.rowIdx + 1;
  const columnsByDay = new Map<number, number[]>();
  for (const { col, day } of header.dayCols) columnsByDay.set(day, [...(columnsByDay.get(day) ?? []), col]);
  for (const [day, unsorted] of columnsByDay) {
    const columns = [...unsorted].sort((a, b) => a - b);
    const split = columns.length >= 2 && columnHoldsTimes(grid, firstRow, columns[0]);
    result.sessions.push(
      ...(split
        ? collectDayCourses(grid, firstRow, day, columns[0], columns[1])
        : collectDayCourses(grid, firstRow, day, header.timeCol, columns[0])),
    );
  }
  return result;
}

/** The class tables of a .docx; teachers' tables are left out, a teacher's document refused. */
export async function readWordTimetables(bytes: Uint8Array): Promise<WordImport> {
  const [{ default: JSZip }, { DOMParser }] = await Promise.all([import('jszip'), import('@xmldom/xmldom')]);
  let xml: string | null;
  try {
    const archive = await JSZip.loadAsync(bytes);
    xml = (await archive.file('word/document.xml')?.async('string')) ?? null;
  } catch {
    throw new Error(invalidWord);
  }
  if (xml === null) return { tables: [], warnings: [invalidWord] };
  let root;
  try {
    // Fatal errors still throw; the parser's console messages are not for the user.
    root = new DOMParser({ onError: () => {} }).parseFromString(xml, 'application/xml').documentElement;
  } catch {
    throw new Error(invalidWord);
  }
  const raw = extractWordTables(root as never);
  const refused: WordImport = { tables: [], warnings: [wordTeacherTimetable] };
  if (raw.length > 0 && raw.every((table) => table.byTeacher)) return refused;

  const tables: WordTable[] = [];
  let notRecognised = 0;
  for (const table of raw.filter((entry) => !entry.byTeacher)) {
    if (table.rows.length < 3) continue;
    const parsed = parseWordTable(table.rows);
    if (parsed.className === null || parsed.className === '' || timeWord.test(parsed.className)) {
      parsed.className = table.title;
    }
    if (parsed.sessions.length === 0) {
      notRecognised++;
      continue;
    }
    tables.push({ label: parsed.className ?? `Tableau ${tables.length + 1}`, parsed });
  }
  const courses = tables.flatMap((table) => table.parsed.sessions);
  if (courses.length > 0 && courses.filter(looksLikeClassName).length * 2 >= courses.length) return refused;

  const teacherTables = raw.filter((table) => table.byTeacher).length;
  const warnings =
    tables.length === 0
      ? [noClassTable]
      : teacherTables > 0
        ? [teacherTablesSkipped(teacherTables)]
        : notRecognised > 0
          ? [tablesNotRecognised(notRecognised)]
          : [];
  return { tables, warnings };
}
