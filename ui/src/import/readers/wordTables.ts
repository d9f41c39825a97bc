import { collapseSpaces } from '../timetableText';

/** A table of the document as a grid of cell texts, with what the paragraphs above it say. */
export interface RawTable {
  rows: string[][];
  title: string | null;
  byTeacher: boolean;
}

/** The slice of the DOM that the walk needs; xmldom's elements provide it. */
interface XmlElement {
  localName: string | null;
  textContent: string | null;
  childNodes: ArrayLike<XmlNode>;
  getAttribute(name: string): string | null;
}
interface XmlNode {
  nodeType: number;
}

const elementNode = 1;

const teacherPattern =
  /emploi\s+d[eu]\s+tem(p)?s\s+(du\s+(professeur|prof)\b|de\s+m)|matricule\b|heures?\s+dues?|DISCIPLINE(\(S\))?\s*:?\s|\benseignant\s*:|pr[ée]noms?\s+et\s+nom/i;
const classLine = /classe\s*:\s*([^·|(]+?)\s*(?=[·|(]|ann[ée]e|$)/i;
const timetableLine =
  /emploi\s+du\s+temps\s+(?:de\s+la\s+|classe\s+)?(\d\S*(?:\s+[A-Z]\d?)?|T[A-Z]*\d?[A-Z]?)\s*$/i;

function elements(node: XmlElement): XmlElement[] {
  return Array.from(node.childNodes).filter(
    (child) => child.nodeType === elementNode,
  ) as unknown as XmlElement[];
}

const child = (node: XmlElement, name: string) =>
  elements(node).find((element) => element.localName === name) ?? null;

/** The class named in the paragraphs above a table, the nearest first. */
export function tableTitle(paragraphs: readonly string[]): string | null {
  for (const text of [...paragraphs].reverse()) {
    const found = classLine.exec(text) ?? timetableLine.exec(text);
    if (found) return found[1];
  }
  return null;
}

/** A cell's paragraphs, each with its runs, tabs and line breaks; blank paragraphs dropped. */
export function wordCellText(cell: XmlElement): string {
  const walk = (node: XmlElement): string =>
    elements(node)
      .map((element) => {
        switch (element.localName) {
          case 't':
            return element.textContent ?? '';
          case 'tab':
            return ' ';
          case 'br':
          case 'cr':
            return '\n';
          case 'tbl':
            return '';
          default:
            return walk(element);
        }
      })
      .join('');
  return elements(cell)
    .filter((element) => element.localName === 'p')
    .map(walk)
    .filter((text) => text.trim() !== '')
    .join('\n');
}

/** The table's own rows as grid texts: spans repeated, vertical merges filled from above. */
function tableGrid(table: XmlElement): string[][] {
  const above: string[] = [];
  const rows: string[][] = [];
  for (const row of elements(table).filter((element) => element.localName === 'tr')) {
    const texts: string[] = [];
    for (const cell of elements(row).filter((element) => element.localName === 'tc')) {
      const properties = child(cell, 'tcPr');
      const spanValue = Number(properties && child(properties, 'gridSpan')?.getAttribute('w:val'));
      const span = Number.isFinite(spanValue) && spanValue > 0 ? Math.floor(spanValue) : 1;
      const merge = properties && child(properties, 'vMerge');
      const continues = merge !== null && merge.getAttribute('w:val') !== 'restart';
      for (let repeat = 0; repeat < span; repeat++) {
        texts.push(continues ? (above[texts.length] ?? '') : wordCellText(cell));
      }
    }
    texts.forEach((text, position) => (above[position] = text));
    rows.push(texts);
  }
  return rows;
}

/** Every table of the document part in order, with the paragraphs met since the last table. */
export function extractWordTables(root: XmlElement | null): RawTable[] {
  const tables: RawTable[] = [];
  let paragraphs: string[] = [];
  const walk = (node: XmlElement) => {
    for (const element of elements(node)) {
      if (element.localName === 'p') {
        const text = collapseSpaces(element.textContent ?? '');
        if (text !== '') paragraphs = [...paragraphs, text].slice(-4);
      } else if (element.localName === 'tbl') {
        tables.push({
          rows: tableGrid(element),
          title: tableTitle(paragraphs),
          byTeacher: paragraphs.some((text) => teacherPattern.test(text)),
        });
        paragraphs = [];
      } else {
        walk(element);
      }
    }
  };
  if (root) walk(root);
  return tables;
}
