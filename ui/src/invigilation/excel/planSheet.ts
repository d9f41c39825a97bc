import { foldAccents } from '../../lib/classNames';
import { isCalendarDate, isClockTime } from '../formReaders';
import { cellDate, cellHours, cellStart, cellText, type CellValue } from './cellReaders';

/** One exam row, read from a sheet or made from a template. */
export interface ImportRow {
  line: number;
  date: string;
  start: string;
  hours: number;
  discipline: string;
  target: string;
  room: string;
  required: number | null;
  surveillants: string[];
}

export interface ParsedSheet {
  rows: ImportRow[];
  warnings: string[];
}

/** Accents dropped, lower case, every run of other characters than a–z and 0–9 one space. */
export function normalised(text: string): string {
  return foldAccents(text)
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

/**
 * The levels a written level name stands for: those named so, or whose name begins with it as
 * whole words, so that "Terminale" is "Terminale L" and "Terminale S" of a school with series.
 */
export function levelsNamed<T extends { name: string }>(name: string, levels: readonly T[]): T[] {
  const key = normalised(name);
  if (key === '') return [];
  return levels.filter((level) => {
    const own = normalised(level.name);
    return own === key || own.startsWith(`${key} `);
  });
}

type Field = 'date' | 'start' | 'hours' | 'discipline' | 'target' | 'room' | 'required' | 'surveillants';

const headerTests: Record<Field, (header: string) => boolean> = {
  date: (h) => h.startsWith('date') || h === 'jour',
  start: (h) => /^(heure|debut|horaire)/.test(h),
  hours: (h) => h.startsWith('duree'),
  discipline: (h) => /^(discipline|matiere|epreuve)/.test(h),
  target: (h) => /^(classe|niveau|division)/.test(h),
  room: (h) => h.startsWith('salle'),
  required: (h) => /^(nombre|nb)/.test(h) || h.includes('requis'),
  surveillants: (h) => h.startsWith('surveillant') && !/requis|nombre|nb/.test(h.slice('surveillant'.length)),
};

export const headerMissing =
  "Ligne d'en-tête introuvable : le fichier doit avoir au moins les colonnes « Date » et « Discipline » (voir le modèle).";

/** Column of each field in a header row, -1 when it has none. */
export function headerColumns(header: readonly CellValue[]): Record<Field, number> {
  const texts = header.map((cell) => normalised(cellText(cell)));
  const columns = {} as Record<Field, number>;
  for (const field of Object.keys(headerTests) as Field[])
    columns[field] = texts.findIndex(headerTests[field]);
  return columns;
}

/** The required count: a whole number of at least 1, otherwise none. */
function readRequiredCell(text: string): number | null {
  const value = Number(text.replace(',', '.'));
  return Number.isInteger(value) && value >= 1 ? value : null;
}

/** The exam rows below the first header row that names a date and a discipline column. */
export function parsePlanRows(rows: readonly (readonly CellValue[])[]): ParsedSheet {
  const headerIndex = rows.findIndex((row) => {
    const texts = row.map((cell) => normalised(cellText(cell)));
    return texts.some(headerTests.date) && texts.some(headerTests.discipline);
  });
  if (headerIndex === -1) return { rows: [], warnings: [headerMissing] };
  const columns = headerColumns(rows[headerIndex]);
  const cell = (row: readonly CellValue[], field: Field) =>
    columns[field] === -1 ? null : row[columns[field]];
  const text = (row: readonly CellValue[], field: Field) => cellText(cell(row, field));

  const parsed: ImportRow[] = [];
  const warnings: string[] = [];
  // The date a row without one repeats, as read and as written (an impossible one is refused
  // again on every row that repeats it).
  let lastDate: { date: string | null; written: string } = { date: null, written: '' };
  rows.slice(headerIndex + 1).forEach((row, offset) => {
    const line = headerIndex + 2 + offset;
    const discipline = text(row, 'discipline');
    const target = text(row, 'target');
    if (discipline === '' && target === '') return;
    const writtenDate = text(row, 'date');
    if (writtenDate !== '' || cellDate(cell(row, 'date')) !== null) {
      lastDate = { date: cellDate(cell(row, 'date')), written: writtenDate };
    }
    const { date } = lastDate;
    if (lastDate.written !== '' && (date === null || !isCalendarDate(date))) {
      warnings.push(`Ligne ${line} : date « ${lastDate.written} » impossible.`);
      return;
    }
    const start = cellStart(cell(row, 'start'));
    if (start !== null && !isClockTime(start)) {
      warnings.push(`Ligne ${line} : heure « ${text(row, 'start')} » impossible.`);
      return;
    }
    const hours = cellHours(cell(row, 'hours')) ?? 1;
    if (date === null || start === null || discipline === '' || target === '') {
      warnings.push(`Ligne ${line} ignorée : date, heure, discipline ou classe manquante.`);
      return;
    }
    parsed.push({
      line,
      date,
      start,
      hours: Math.max(0.25, Math.round(hours * 4) / 4),
      discipline,
      target,
      room: text(row, 'room'),
      required: readRequiredCell(text(row, 'required')),
      surveillants: text(row, 'surveillants')
        .split(/[,;/\n]/)
        .map((name) => name.trim())
        .filter((name) => name !== ''),
    });
  });
  return { rows: parsed, warnings };
}

export const nothingRecognised =
  'Aucune épreuve reconnue dans ce fichier : utilisez le modèle proposé par VORNE.';
