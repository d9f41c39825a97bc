import type { ContentTable, CustomTableLayout, TableCell } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { gridRows } from '../gridRows';
import type { TimetableCell } from '../types';
import { courseLines, gridTable } from './gridPdfParts';

/**
 * A level's timetable: every class's course of a slot stacked in one table cell, each headed by
 * its class and drawn on its own colour, a thin grey line between two of them. The entries are
 * rows of a table inside the cell, so each colour and the line take the cell's own width however
 * many days the week has.
 */
export function levelGridPdf(grid: TimeGrid, cells: readonly TimetableCell[], scale = 1): ContentTable {
  const s = scale;
  return gridTable(grid, gridRows(grid, cells, true), s, (entries, span): TableCell => ({
    ...entryStack(entries, s),
    rowSpan: span > 1 ? span : undefined,
    margin: [4 * s, 3 * s, 4 * s, 3 * s],
  }));
}

type Row = 'gap' | 'class' | 'course';

function entryStack(entries: TimetableCell[], s: number): ContentTable {
  const kinds: Row[] = [];
  const body: TableCell[][] = [];
  entries.forEach((entry, index) => {
    if (index > 0) {
      // Two empty rows of 3 × scale with the separator drawn between them.
      for (let gap = 0; gap < 2; gap++) {
        kinds.push('gap');
        body.push([{ text: '', fontSize: 1 }]);
      }
    }
    kinds.push('class', 'course');
    body.push([{ text: entry.className ?? '', bold: true, fontSize: 9 * s, color: '#555555' }]);
    body.push([
      {
        stack: courseLines(entry, {
          title: 10.5 * s,
          subtitle: 9.5 * s,
          room: 8.5 * s,
          titleGap: 0.5 * s,
          gap: 1 * s,
        }),
        fillColor: entry.color || undefined,
      },
    ]);
  });
  const layout: CustomTableLayout = {
    hLineWidth: (line) => (kinds[line] === 'gap' && kinds[line - 1] === 'gap' ? 0.5 : 0),
    vLineWidth: () => 0,
    hLineColor: () => '#cccccc',
    paddingLeft: () => 2 * s,
    paddingRight: () => 2 * s,
    paddingTop: (row) => (kinds[row] === 'course' ? 1.5 * s : 0),
    paddingBottom: (row) => (kinds[row] === 'course' ? 1.5 * s : kinds[row] === 'class' ? 1 * s : 0),
  };
  return {
    table: { widths: ['*'], heights: (row) => (kinds[row] === 'gap' ? 3 * s : 'auto'), body },
    layout,
  };
}
