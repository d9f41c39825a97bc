import { foldAccents } from '../../lib/classNames';
import type { Institution } from '../../lib/documentTypes';
import type { RunStep } from '../../lib/commandRun';
import { readCsv, type CsvField } from './csvReader';

/** One data line of a file with what it would add, and why it cannot when it cannot. */
export interface ParsedRow<Value> {
  line: number;
  value: Value;
  /** Empty for a row that can be imported. */
  errors: string[];
  /**
   * « Doublon »: the row repeats a record of the project or an earlier row, and is left out
   * unless the user keeps it. Null for a row that repeats nothing.
   */
  duplicate: string | null;
}

/** The rows of a file, or why the file is refused as a whole. */
export interface ParsedFile<Value> {
  refusal: string | null;
  rows: ParsedRow<Value>[];
}

export interface CsvTemplate {
  fileName: string;
  note: string;
  header: string;
  rows: readonly string[];
}

/** Everything one list (teachers, subjects, rooms, classes, courses) does with a CSV file. */
export interface CsvFormat<Value> {
  fields: readonly CsvField[];
  isHeader: (normalisedCells: string[]) => boolean;
  /** The field texts of a line, in field order, read and checked. */
  readRow: (values: string[]) => { value: Value; errors: string[] };
  template: CsvTemplate;
  preview: {
    title: string;
    /** Added after the count sentence. */
    note?: string;
    columns: readonly string[];
    /** The cells after "Ligne" and before "Statut". */
    cells: (value: Value) => string[];
    /** " enseignant(s)", after the count on the import button. */
    noun: string;
  };
  /** The commands that add the valid rows, in file order. */
  importSteps: (values: Value[], project: Institution) => RunStep[];
  /** What two records of the list may not share (a name, a course's subject, teachers and classes). */
  sameness: {
    ofRow: (value: Value) => string;
    ofProject: (project: Institution) => string[];
    /**
     * The key is a name, unique in the school: the record commands refuse a second record of it,
     * so such a « Doublon » cannot be kept. A course's key may be repeated on purpose.
     */
    isName?: true;
  };
}

/** A name as two rows compare it: case, accents and runs of spaces aside. */
export const nameKey = (name: string) => foldAccents(name).toLowerCase().replace(/\s+/g, ' ').trim();

export const unrecognisedHeader = (line: string, expected: string) =>
  `En-tête non reconnu : « ${line} », colonnes attendues : « ${expected} »`;

/**
 * Every data line of a file read with one list's format, each row marked « Doublon » when it
 * repeats a record of `project` or an earlier row that can be imported.
 */
export function parseFile<Value>(
  text: string,
  format: CsvFormat<Value>,
  project: Institution | null,
): ParsedFile<Value> {
  const table = readCsv(text, format.fields, format.isHeader);
  if (table.unrecognisedHeader !== null)
    return { refusal: unrecognisedHeader(table.unrecognisedHeader, format.template.header), rows: [] };
  const stored = new Set(project === null ? [] : format.sameness.ofProject(project));
  const earlier = new Map<string, number>();
  const rows = table.lines.map(({ line, values }) => {
    const read = format.readRow(values);
    let duplicate: string | null = null;
    if (read.errors.length === 0) {
      const key = format.sameness.ofRow(read.value);
      const first = earlier.get(key);
      if (stored.has(key)) duplicate = "Doublon — déjà dans l'établissement";
      else if (first !== undefined) duplicate = `Doublon de la ligne ${first}`;
      else earlier.set(key, line);
    }
    return { line, ...read, duplicate };
  });
  return { refusal: null, rows };
}

/** The rows that will be added: valid ones, a « Doublon » only when the user keeps it (by line). */
export function rowsToImport<Value>(
  rows: readonly ParsedRow<Value>[],
  kept: ReadonlySet<number>,
  namesUnique = false,
) {
  return rows.filter(
    (row) => row.errors.length === 0 && (row.duplicate === null || (!namesUnique && kept.has(row.line))),
  );
}

/** Said beside a « Doublon » of a name, which cannot be imported. */
export const uniqueNameNote = "Les noms sont uniques dans l'établissement : cette ligne est ignorée.";

/** The rows alone, compared with each other only. */
export function parseRows<Value>(text: string, format: CsvFormat<Value>): ParsedRow<Value>[] {
  return parseFile(text, format, null).rows;
}

/** A cell quoted in an error message: "18h" with its double quotes. */
export const quoted = (cell: string) => `"${cell}"`;
