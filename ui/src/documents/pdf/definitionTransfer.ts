import type { TDocumentDefinitions } from 'pdfmake/interfaces';

import { pageCallbackMakers } from './pageFooter';
import { recipeOf } from './revivable';

/**
 * A document definition sent to the PDF worker. Structured cloning carries no function, and a
 * definition holds two kinds:
 * - page callbacks (footers), sent as the name and arguments of the maker that made them;
 * - a table's layout and row heights, functions of a row or column index (and of a column or
 *   row index for line and fill colours): they are called here for every index of their table
 *   and sent as the table of their answers. They may not depend on anything pdfmake adds to the
 *   table node while it lays it out (they get the node as the builder wrote it).
 * Any other function is refused, so that a document never loses part of itself on the way.
 */
export type PackedDefinition = Record<string, unknown>;

interface PackedCallback {
  $callback: string;
  args: unknown[];
}

/** Answers by index, or by two indexes for the colour functions. */
interface PackedTable {
  $tabulated: unknown[];
}

type Tabulated = (first: number, node: unknown, second?: number) => unknown;

/** How many indexes a layout function is asked about: line and cell counts of rows and columns. */
type Extent = 'rows' | 'rowLines' | 'columns' | 'columnLines';
const layoutExtents: Record<string, [Extent] | [Extent, Extent]> = {
  hLineWidth: ['rowLines'],
  hLineStyle: ['rowLines'],
  hLineColor: ['rowLines', 'columns'],
  vLineWidth: ['columnLines'],
  vLineStyle: ['columnLines'],
  vLineColor: ['columnLines', 'rows'],
  paddingLeft: ['columns'],
  paddingRight: ['columns'],
  paddingTop: ['rows'],
  paddingBottom: ['rows'],
  fillColor: ['rows', 'columns'],
  fillOpacity: ['rows', 'columns'],
};

type Plain = Record<string, unknown>;

const isPlain = (value: unknown): value is Plain =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * Where the walk stands: keys and indexes, written out only when a function is refused (the walk
 * then stops, so the path still names the place).
 */
type Path = (string | number)[];

function refused(path: Path, last?: string): Error {
  const where = [...path, ...(last === undefined ? [] : [last])]
    .map((step, at) => (typeof step === 'number' ? `[${step}]` : at === 0 ? step : `.${step}`))
    .join('');
  return new Error(`le document contient une fonction que le module PDF ne peut pas recevoir (${where})`);
}

/** Packs `value` one step further down the path. */
function below(path: Path, step: string | number, value: unknown): unknown {
  if (typeof value !== 'object' && typeof value !== 'function') return value;
  path.push(step);
  const packed = packValue(value, path);
  path.pop();
  return packed;
}

function tableSize(node: Plain): Record<Extent, number> {
  const table = node.table as { body: unknown[][]; widths?: unknown[] };
  const rows = table.body.length;
  const columns = table.widths?.length ?? Math.max(0, ...table.body.map((row) => row.length));
  return { rows, rowLines: rows + 1, columns, columnLines: columns + 1 };
}

function tabulate(
  call: Tabulated,
  node: Plain,
  extents: Extent[],
  size: Record<Extent, number>,
): PackedTable {
  const [outer, inner] = extents;
  const answers = Array.from({ length: size[outer] }, (_, first) =>
    inner === undefined
      ? call(first, node)
      : Array.from({ length: size[inner] }, (__, second) => call(first, node, second)),
  );
  return { $tabulated: answers };
}

function packLayout(layout: unknown, node: Plain, path: Path): unknown {
  if (!isPlain(layout)) return layout;
  const size = tableSize(node);
  const packed: Plain = {};
  for (const [key, value] of Object.entries(layout)) {
    if (typeof value !== 'function') {
      packed[key] = below(path, key, value);
    } else if (layoutExtents[key]) {
      packed[key] = tabulate(value as Tabulated, node, layoutExtents[key], size);
    } else {
      throw refused(path, key);
    }
  }
  return packed;
}

function packTable(node: Plain, path: Path): Plain {
  const packed: Plain = {};
  for (const [key, value] of Object.entries(node)) {
    if (key === 'layout') {
      path.push('layout');
      packed.layout = packLayout(value, node, path);
      path.pop();
    } else if (key === 'table' && isPlain(value) && typeof value.heights === 'function') {
      const heights = value.heights as Tabulated;
      const rows = tabulate(heights, node, ['rows'], tableSize(node));
      const table = below(path, 'table', { ...value, heights: undefined });
      packed.table = { ...(table as Plain), heights: rows };
    } else {
      packed[key] = below(path, key, value);
    }
  }
  return packed;
}

function packValue(value: unknown, path: Path): unknown {
  if (typeof value === 'function') {
    const recipe = recipeOf(value);
    if (!recipe) throw refused(path);
    return { $callback: recipe.maker, args: recipe.args } satisfies PackedCallback;
  }
  if (Array.isArray(value)) {
    const packed = new Array<unknown>(value.length);
    for (let index = 0; index < value.length; index++) packed[index] = below(path, index, value[index]);
    return packed;
  }
  if (!isPlain(value)) return value;
  if (isPlain(value.table) && Array.isArray(value.table.body)) return packTable(value, path);
  const packed: Plain = {};
  for (const key in value) packed[key] = below(path, key, value[key]);
  return packed;
}

/** The definition in a form the worker can receive. Throws on a function it cannot carry. */
export function packDefinition(definition: TDocumentDefinitions): PackedDefinition {
  return packValue(definition, ['document']) as PackedDefinition;
}

/** How long the page's thread packs before it lets the page run (ms). */
const packingSlice = 12;

/**
 * The packed definition as JSON text (the worker parses text faster than a large object is
 * cloned), its content packed and written one node after the other, the page let run between
 * slices: a long document never holds the page's thread for long.
 */
export async function packDefinitionText(
  definition: TDocumentDefinitions,
  letPageRun: () => Promise<void>,
): Promise<string> {
  const { content, ...rest } = definition;
  const restText = JSON.stringify(packDefinition(rest as TDocumentDefinitions));
  const nodes = Array.isArray(content) ? content : [content];
  const texts: string[] = [];
  let sliceStart = performance.now();
  for (let index = 0; index < nodes.length; index++) {
    if (performance.now() - sliceStart > packingSlice) {
      await letPageRun();
      sliceStart = performance.now();
    }
    texts.push(JSON.stringify(below(['document', 'content'], index, nodes[index]) ?? null));
  }
  const contentText = Array.isArray(content) ? `[${texts.join(',')}]` : texts[0];
  return `${restText.slice(0, -1)}${restText === '{}' ? '' : ','}"content":${contentText}}`;
}

/** Heard of every page callback call: the worker learns the page count from its footers. */
export type PageCountWatch = (pageCount: number) => void;

function revive(value: unknown, watch: PageCountWatch): unknown {
  if (Array.isArray(value)) return value.map((item) => revive(item, watch));
  if (!isPlain(value)) return value;
  if (typeof value.$callback === 'string') {
    const { $callback, args } = value as unknown as PackedCallback;
    const maker = pageCallbackMakers[$callback as keyof typeof pageCallbackMakers] as
      ((...made: unknown[]) => (current: number, count: number, size: unknown) => unknown) | undefined;
    if (!maker) throw new Error(`rappel de page inconnu : ${$callback}`);
    const callback = maker(...args);
    return (current: number, count: number, size: unknown) => {
      watch(count);
      return callback(current, count, size);
    };
  }
  if (Array.isArray(value.$tabulated)) {
    const answers = value.$tabulated as unknown[];
    // pdfmake asks within the table's extent; an index past it gets the nearest answer.
    const at = <T>(list: T[], index: number): T => list[Math.min(Math.max(index, 0), list.length - 1)];
    return (first: number, _node: unknown, second?: number) => {
      const answer = at(answers, first);
      return Array.isArray(answer) ? at(answer, second ?? 0) : answer;
    };
  }
  const revived: Plain = {};
  for (const [key, item] of Object.entries(value)) revived[key] = revive(item, watch);
  return revived;
}

/** The definition as pdfmake takes it, its callbacks made again (in the worker). */
export function unpackDefinition(
  packed: PackedDefinition | string,
  watch: PageCountWatch = () => {},
): TDocumentDefinitions {
  return revive(typeof packed === 'string' ? JSON.parse(packed) : packed, watch) as TDocumentDefinitions;
}
