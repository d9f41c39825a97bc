import type { Content, ContentTable, TableCell } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { contrastTextColor } from '../colors';
import type { GridRow, GridSlot } from '../gridRows';
import type { TimetableCell } from '../types';
import { tableLayout } from './tableLayout';

/** The colour of a cell's text: readable on its fill, or near black on the white of no fill. */
export function cellTextColor(cell: TimetableCell): string {
  return cell.color ? contrastTextColor(cell.color) : '#1a1a1a';
}

/** A teaching slot once its start has been drawn: placeholders and empty slots look alike in both grids. */
export function plainSlot<Cell extends TimetableCell>(
  slot: GridSlot<Cell>,
  drawStart: (cells: Cell[], span: number) => TableCell,
): TableCell {
  if (slot.kind === 'covered') return {};
  if (slot.kind === 'empty') return { text: '', fillColor: '#fcfcfc' };
  return drawStart(slot.cells, slot.span);
}

/**
 * The table both PDF grids share: a column of period labels and an equal column per day, the
 * day names repeated at the top of every page, and a break drawn as one strip across the week.
 */
export function gridTable<Cell extends TimetableCell>(
  grid: TimeGrid,
  rows: GridRow<Cell>[],
  scale: number,
  drawStart: (cells: Cell[], span: number) => TableCell,
): ContentTable {
  const header: TableCell[] = [
    { text: '', fillColor: '#f0f0f0' },
    ...grid.days.map((day): TableCell => ({
      text: day,
      bold: true,
      fontSize: 11 * scale,
      alignment: 'center',
      fillColor: '#f0f0f0',
    })),
  ];
  const body: TableCell[][] = [header];
  for (const row of rows) {
    const label: TableCell = { text: row.label, bold: true, fontSize: 10 * scale, fillColor: '#fafafa' };
    if (row.kind === 'break') {
      body.push([label, ...breakStrip(grid.days.length, scale)]);
    } else {
      body.push([label, ...row.slots.map((slot) => plainSlot(slot, drawStart))]);
    }
  }
  return {
    table: { headerRows: 1, widths: ['auto', ...grid.days.map(() => '*')], body },
    layout: tableLayout(scale),
  };
}

function breakStrip(days: number, scale: number): TableCell[] {
  if (days === 0) return [];
  const strip: TableCell = {
    text: 'Pause / récréation',
    colSpan: days,
    alignment: 'center',
    italics: true,
    fontSize: 10 * scale,
    color: '#8a5a00',
    fillColor: '#fff4e5',
  };
  return [strip, ...Array.from({ length: days - 1 }, (): TableCell => ({}))];
}

/** The lines of one course: its title, then its subtitle and room when it has them. */
export function courseLines(
  cell: TimetableCell,
  sizes: { title: number; subtitle: number; room: number; titleGap: number; gap: number },
): Content[] {
  const color = cellTextColor(cell);
  const lines: Content[] = [
    { text: cell.title, bold: true, fontSize: sizes.title, color, margin: [0, sizes.titleGap, 0, 0] },
  ];
  if (cell.subtitle)
    lines.push({ text: cell.subtitle, fontSize: sizes.subtitle, color, margin: [0, sizes.gap, 0, 0] });
  if (cell.room) {
    lines.push({ text: cell.room, fontSize: sizes.room, italics: true, color, margin: [0, sizes.gap, 0, 0] });
  }
  return lines;
}
