import type { TimeGrid } from '../../lib/documentTypes';
import { contrastTextColor, safeCssColor } from '../colors';
import { levelRows } from '../levelRows';
import { levelLanes } from '../timetable/levelLanes';
import type { TimetableCell } from '../types';
import { escapeHtml } from './escapeHtml';

/**
 * A level's week as a table, as its PDF draws it: each day split into one column per class (named
 * in a second header row), each course in its class's column at its own start, over as many rows
 * as it lasts. A course never covers another class's, so nothing is hidden; a class named in
 * `classNames` keeps its column without a course. Each course cell says whose and where it starts
 * (`data-class`, `data-start` "day:period") for whoever reads the document back.
 */
export function levelGridHtml(
  grid: TimeGrid,
  cells: readonly TimetableCell[],
  classNames: readonly string[] = [],
): string {
  const found = levelLanes(cells, classNames);
  const lanes = found.lanes.length > 0 ? found.lanes : [{ className: '' }];
  const acrossWeek = grid.days.length * lanes.length;
  const columns = `<colgroup><col class="label-column">${'<col>'.repeat(acrossWeek)}</colgroup>`;
  const days = grid.days
    .map((day) => `<th class="day" colspan="${lanes.length}">${escapeHtml(day)}</th>`)
    .join('');
  const names = grid.days
    .map((_, day) =>
      lanes
        .map(
          (lane, index) => `<th class="lane-name${laneEdge(day, index)}">${escapeHtml(lane.className)}</th>`,
        )
        .join(''),
    )
    .join('');
  const head = `<thead><tr><th rowspan="2"></th>${days}</tr><tr>${names}</tr></thead>`;
  const rows = levelRows(grid, found.cells, lanes.length).map((row) => {
    const label = `<td class="period-label">${escapeHtml(row.label)}</td>`;
    if (row.kind === 'break') {
      return `<tr>${label}<td class="break" colspan="${acrossWeek}">Pause / récréation</td></tr>`;
    }
    const slots = row.slots.flatMap((lanesOfDay, day) =>
      lanesOfDay.map((slot, lane) => {
        if (slot.kind === 'covered') return '';
        if (slot.kind === 'empty') return `<td class="empty${laneEdge(day, lane)}"></td>`;
        return courseHtml(slot.cell, slot.span, laneEdge(day, lane));
      }),
    );
    return `<tr class="teaching">${label}${slots.join('')}</tr>`;
  });
  return `<table class="level-grid">${columns}${head}<tbody>\n${rows.join('\n')}\n</tbody></table>`;
}

/** The first column of a day after the first day is drawn with the days' line; the others fainter. */
function laneEdge(day: number, lane: number): string {
  return lane === 0 && day > 0 ? ' day-start' : '';
}

function courseHtml(cell: TimetableCell, span: number, edge: string): string {
  const rowspan = span > 1 ? ` rowspan="${span}"` : '';
  const color = safeCssColor(cell.color);
  const style = color ? ` style="background-color:${color};color:${contrastTextColor(color)};"` : '';
  const subtitle = cell.subtitle ? `<div class="cell-subtitle">${escapeHtml(cell.subtitle)}</div>` : '';
  const room = cell.room ? `<div class="cell-room">${escapeHtml(cell.room)}</div>` : '';
  return (
    `<td class="cell${edge}"${rowspan}${style} data-class="${escapeHtml(cell.className ?? '')}" ` +
    `data-start="${cell.day}:${cell.period}"><div class="cell-title">${escapeHtml(cell.title)}</div>` +
    `${subtitle}${room}</td>`
  );
}
