import type { ContentTable, TableCell } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { gridRows } from '../gridRows';
import type { TimetableCell } from '../types';
import { courseLines, gridTable } from './gridPdfParts';

/**
 * One timetable as a PDF table: a course fills its slot in its colour, over as many rows as its
 * duration. A second cell starting in the same slot is not shown (the export model merges them).
 */
export function timetableGridPdf(grid: TimeGrid, cells: readonly TimetableCell[], scale = 1): ContentTable {
  const s = scale;
  return gridTable(grid, gridRows(grid, cells), s, ([cell], span): TableCell => ({
    stack: courseLines(cell, { title: 11 * s, subtitle: 10 * s, room: 9 * s, titleGap: 0, gap: 1.5 * s }),
    fillColor: cell.color || undefined,
    rowSpan: span > 1 ? span : undefined,
    margin: [4 * s, 3 * s, 4 * s, 3 * s],
  }));
}
