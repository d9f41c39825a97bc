import type { TimeGrid } from '../../lib/documentTypes';
import { appLogo } from '../appLogo';
import { contrastTextColor, safeCssColor } from '../colors';
import { brandLine, productLine } from '../constants';
import { generationDate } from '../format';
import { gridRows } from '../gridRows';
import type { DocumentHeader, TimetableCell, TimetablePage } from '../types';
import { escapeHtml } from './escapeHtml';
import { levelGridHtml } from './levelGridHtml';

/** Logo, brand line, school head and title. */
export function documentHeaderHtml(header: DocumentHeader): string {
  const person = header.personLine ? `<p class="person-line">${escapeHtml(header.personLine)}</p>` : '';
  return (
    `<img class="doc-logo" src="${appLogo}" alt="VORNE" width="34" height="34">` +
    `<div class="doc-brand">${escapeHtml(brandLine)}</div>` +
    `<div class="doc-header"><p class="school-name">${escapeHtml(header.schoolName)}</p>` +
    `<p class="school-subtitle">${escapeHtml(header.subtitle)}</p>${person}</div>` +
    `<h1 class="doc-title">${escapeHtml(header.title)}</h1>`
  );
}

/** The product line and the generation date. */
export function documentFooterHtml(): string {
  return (
    `<div class="doc-footer"><span class="software">${escapeHtml(productLine)}</span>` +
    `<span>Généré le ${generationDate()}</span></div>`
  );
}

/** The whole grid as a table (no trimming), a course over as many rows as its duration. */
export function timetableGridHtml(grid: TimeGrid, cells: readonly TimetableCell[]): string {
  const head = `<thead><tr><th></th>${grid.days.map((day) => `<th>${escapeHtml(day)}</th>`).join('')}</tr></thead>`;
  const rows = gridRows(grid, cells).map((row) => {
    const label = `<td class="period-label">${escapeHtml(row.label)}</td>`;
    if (row.kind === 'break') {
      return `<tr>${label}<td class="break" colspan="${grid.days.length}">Pause / récréation</td></tr>`;
    }
    const slots = row.slots.map((slot) => {
      if (slot.kind === 'covered') return '';
      if (slot.kind === 'empty') return '<td class="empty"></td>';
      return cellHtml(slot.cells[0], slot.span);
    });
    return `<tr>${label}${slots.join('')}</tr>`;
  });
  return `<table>${head}<tbody>\n${rows.join('\n')}\n</tbody></table>`;
}

function cellHtml(cell: TimetableCell, span: number): string {
  const rowspan = span > 1 ? ` rowspan="${span}"` : '';
  // A colour that is not plain hexadecimal is not written: it could close the attribute.
  const color = safeCssColor(cell.color);
  const style = color ? ` style="background-color:${color};color:${contrastTextColor(color)};"` : '';
  const room = cell.room ? `<div class="cell-room">${escapeHtml(cell.room)}</div>` : '';
  return (
    `<td class="cell"${rowspan}${style}><div class="cell-title">${escapeHtml(cell.title)}</div>` +
    `<div class="cell-subtitle">${escapeHtml(cell.subtitle)}</div>${room}</td>`
  );
}

/**
 * One section per timetable, each after the first starting a new printed page. A level's page is
 * drawn in its classes' columns. `scales` gives each timetable the size it prints at (`zoom` on its
 * head and grid, the footer unchanged), 1 when not given: `fittedPrintDocument` chooses them so
 * that each holds on one A4 landscape page.
 */
export function documentSections(
  grid: TimeGrid,
  pages: readonly TimetablePage[],
  scales: readonly number[] = [],
): string {
  return pages
    .map((page, index) => {
      const style = index > 0 ? ' style="page-break-before: always;"' : '';
      const scale = scales[index] ?? 1;
      const zoom = scale < 1 ? ` style="zoom: ${scale};"` : '';
      const table = page.levelClasses
        ? levelGridHtml(grid, page.cells, page.levelClasses)
        : timetableGridHtml(grid, page.cells);
      return (
        `<section${style}><div class="doc-fit"${zoom}>${documentHeaderHtml(page.header)}` +
        `${table}</div>${documentFooterHtml()}</section>`
      );
    })
    .join('\n');
}
