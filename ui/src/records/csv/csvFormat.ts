import type { Institution } from '../../lib/documentTypes';
import type { RunStep } from '../../lib/commandRun';
import { readCsv, type CsvField } from './csvReader';

/** One data line of a file with what it would add, and why it cannot when it cannot. */
export interface ParsedRow<Value> {
  line: number;
  value: Value;
  /** Empty for a row that will be imported. */
  errors: string[];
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
}

export function parseRows<Value>(text: string, format: CsvFormat<Value>): ParsedRow<Value>[] {
  return readCsv(text, format.fields, format.isHeader).lines.map(({ line, values }) => ({
    line,
    ...format.readRow(values),
  }));
}

/** A cell quoted in an error message: "18h" with its double quotes. */
export const quoted = (cell: string) => `"${cell}"`;
