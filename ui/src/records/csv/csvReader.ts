// Reading the CSV lists that schools keep in spreadsheets: separator ";" or ",", optional header
// row, "#" comment lines, quoted cells. What each list does with its cells is in its own format.

export interface CsvField {
  /** Header words that name this field, already normalised (see `normaliseHeader`). */
  aliases: readonly string[];
  /** Column used when the file has no header or no header cell names the field; counts from 1. */
  defaultColumn: number;
}

export interface CsvLine {
  /** Position in the file, counted from 1 over every line, skipped ones included. */
  line: number;
  /** One trimmed text per field, in the order of the fields. */
  values: string[];
}

export interface CsvTable {
  separator: ';' | ',';
  /** The normalised header cells, or null when the first line holds data. */
  header: string[] | null;
  lines: CsvLine[];
  /**
   * The first line as written when it reads as a header this list does not take (another list's
   * header, or columns that fit none of its fields): the file is then refused whole, with no line.
   */
  unrecognisedHeader: string | null;
}

/** Lower case, without accents or surrounding space: "Capacité " → "capacite". */
export function normaliseHeader(cell: string): string {
  return cell
    .trim()
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '');
}

/**
 * Cells of one line. A double quote opens a quoted stretch wherever it stands; inside, two
 * double quotes are one and the separator is an ordinary character.
 */
export function splitCells(text: string, separator: string): string[] {
  const cells: string[] = [];
  let cell = '';
  let quoted = false;
  for (let index = 0; index < text.length; index += 1) {
    const char = text[index];
    if (quoted) {
      if (char !== '"') cell += char;
      else if (text[index + 1] === '"') {
        cell += '"';
        index += 1;
      } else quoted = false;
    } else if (char === '"') quoted = true;
    else if (char === separator) {
      cells.push(cell);
      cell = '';
    } else cell += char;
  }
  cells.push(cell);
  return cells;
}

// Words that head a column in the schools' lists, whatever the list; with the small words that join
// them ("Nombre d'élèves", "Type de salle").
const headerWords = new Set(
  (
    'nom noms prenom prenoms matricule heures heure officielles court abreviation ' +
    'sigle code libelle intitule capacite places place type genre partagee partage ' +
    'niveau niveaux classe classes effectif effectifs nombre eleves matiere matieres ' +
    'discipline disciplines enseignant enseignants professeur professeurs prof salle ' +
    'salles seances duree jours differents groupe groupes'
  ).split(' '),
);
const joiningWords = new Set(['d', 'de', 'du', 'des', 'l', 'la', 'le', 'les', 'et', 'par', 's']);

/** A normalised cell made of header words only ("type de salle", "enseignant(s)"). */
function isHeaderCell(cell: string): boolean {
  const words = cell.split(/[^a-z]+/).filter((word) => word !== '');
  return (
    words.some((word) => headerWords.has(word)) &&
    words.every((word) => headerWords.has(word) || joiningWords.has(word))
  );
}

/**
 * How a list reads the first kept line: its header; data (a line with a digit always is: "Nomade
 * Sy;ENS-1;18" is a teacher, not a header); or the header of something else, when the
 * list's own test passes but fewer than half the cells fit its fields, or when it fails on a line
 * whose cells are mostly column words ("Salle;Places;Genre" for rooms, "Niveau;Classe" for teachers).
 */
export function headerVerdict(
  cells: readonly string[],
  fields: readonly CsvField[],
  isHeader: (normalisedCells: string[]) => boolean,
): 'header' | 'data' | 'foreign' {
  const filled = cells.filter((cell) => cell !== '');
  if (filled.length === 0 || filled.some((cell) => /\d/.test(cell))) return 'data';
  if (isHeader([...cells])) {
    const fitting = filled.filter((cell) =>
      fields.some((field) => field.aliases.some((alias) => cell.includes(alias))),
    );
    return fitting.length * 2 >= filled.length ? 'header' : 'foreign';
  }
  return filled.filter(isHeaderCell).length * 2 >= filled.length ? 'foreign' : 'data';
}

/** ";" unless the first line holds more "," than ";". */
function separatorOf(firstLine: string): ';' | ',' {
  const semicolons = firstLine.split(';').length - 1;
  const commas = firstLine.split(',').length - 1;
  return semicolons >= commas ? ';' : ',';
}

/**
 * Columns of the fields under a header: first by equal names, then by a header cell containing
 * the name; in each round the fields in order take the leftmost column still free. A field left
 * without one falls back on its default column, even one another field took.
 */
export function fieldColumns(fields: readonly CsvField[], header: string[] | null): number[] {
  const columns: (number | null)[] = fields.map(() => null);
  if (header !== null) {
    const taken = new Set<number>();
    const rounds = [
      (cell: string, alias: string) => cell === alias,
      (cell: string, alias: string) => cell.includes(alias),
    ];
    for (const matches of rounds) {
      fields.forEach((field, fieldIndex) => {
        if (columns[fieldIndex] !== null) return;
        const column = header.findIndex(
          (cell, index) => !taken.has(index) && field.aliases.some((alias) => matches(cell, alias)),
        );
        if (column >= 0) {
          columns[fieldIndex] = column;
          taken.add(column);
        }
      });
    }
  }
  return columns.map((column, fieldIndex) => column ?? fields[fieldIndex].defaultColumn - 1);
}

/** Reads a file's text with one list's fields and header test. */
export function readCsv(
  text: string,
  fields: readonly CsvField[],
  isHeader: (normalisedCells: string[]) => boolean,
): CsvTable {
  // A CR before the LF belongs to the line break; String.trim also drops a byte order mark.
  const kept = text
    .split('\n')
    .map((raw, index) => ({ text: raw.endsWith('\r') ? raw.slice(0, -1) : raw, line: index + 1 }))
    .filter(({ text: line }) => line.trim() !== '' && !line.trim().startsWith('#'));
  if (kept.length === 0) return { separator: ';', header: null, lines: [], unrecognisedHeader: null };

  const separator = separatorOf(kept[0].text);
  const firstCells = splitCells(kept[0].text, separator).map(normaliseHeader);
  const verdict = headerVerdict(firstCells, fields, isHeader);
  if (verdict === 'foreign')
    return { separator, header: null, lines: [], unrecognisedHeader: kept[0].text.trim() };
  const header = verdict === 'header' ? firstCells : null;
  const columns = fieldColumns(fields, header);
  const dataLines = header === null ? kept : kept.slice(1);
  return {
    separator,
    header,
    unrecognisedHeader: null,
    lines: dataLines.map(({ text: line, line: number }) => {
      const cells = splitCells(line, separator).map((cell) => cell.trim());
      return { line: number, values: columns.map((column) => cells[column] ?? '') };
    }),
  };
}

/** A "|" list of names: each trimmed, empty ones dropped. */
export function splitBarList(cell: string): string[] {
  return cell
    .split('|')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

/** A template as spreadsheets open it: byte order mark, CR LF, no break after the last line. */
export function templateText(note: string, header: string, rows: readonly string[]): string {
  return `\uFEFF${[`# ${note}`, header, ...rows].join('\r\n')}`;
}
