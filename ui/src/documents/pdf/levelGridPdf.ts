import type { Content, ContentTable, CustomTableLayout, TableCell } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import { levelRows, type LaneSlot } from '../levelRows';
import { levelLanes } from '../timetable/levelLanes';
import type { TimetableCell } from '../types';
import { cellTextColor } from './gridPdfParts';

/**
 * The type of a level grid at scale 1, in points. Its smallest size is that of a class timetable's
 * room line as a usual week prints it (9 points at the scale 0.8 its page is fitted at): a level
 * never prints smaller than one of its classes; it takes more pages instead.
 */
export const levelType = { day: 10, className: 8, title: 8, subtitle: 7.2, room: 7.2, label: 8 };

/** Padding inside a lane, across and down, at scale 1. */
export const lanePadding = { across: 2.5, down: 2 };

/** The least height of a teaching period's row: a one-period course of three lines fits in it. */
const periodRowHeight = 34;

/**
 * A level's timetable as a PDF table: each day split into one lane per class (named in a second
 * header row, repeated with the first on every page), each course drawn in its class's lane at
 * its own start, over as many rows as it lasts, on its colour. Every teaching period keeps its
 * row, however the courses around it are laid out. The cells carry `className`; a class named in
 * `classNames` keeps its lane without a course.
 */
export function levelGridPdf(
  grid: TimeGrid,
  cells: readonly TimetableCell[],
  scale = 1,
  classNames: readonly string[] = [],
): ContentTable {
  const s = scale;
  const found = levelLanes(cells, classNames);
  const lanes = found.lanes.length > 0 ? found.lanes : [{ className: '' }];
  const rows = levelRows(grid, found.cells, lanes.length);
  const acrossWeek = grid.days.length * lanes.length;
  const header: TableCell[][] = [
    [
      { text: '', fillColor: '#f0f0f0', rowSpan: 2 },
      ...grid.days.flatMap((day) => [
        {
          text: day,
          colSpan: lanes.length,
          bold: true,
          fontSize: levelType.day * s,
          alignment: 'center',
          fillColor: '#f0f0f0',
        } as TableCell,
        ...placeholders(lanes.length - 1),
      ]),
    ],
    [
      {},
      ...grid.days.flatMap(() =>
        lanes.map((lane): TableCell => ({
          text: lane.className,
          bold: true,
          fontSize: levelType.className * s,
          color: '#555555',
          alignment: 'center',
          fillColor: '#f7f7f7',
        })),
      ),
    ],
  ];
  const body: TableCell[][] = [...header];
  const teachingRows = new Set<number>();
  for (const row of rows) {
    const label: TableCell = {
      text: row.label,
      bold: true,
      fontSize: levelType.label * s,
      fillColor: '#fafafa',
    };
    if (row.kind === 'break') {
      body.push([label, breakStrip(acrossWeek, s), ...placeholders(acrossWeek - 1)]);
      continue;
    }
    teachingRows.add(body.length);
    body.push([label, ...row.slots.flatMap((day) => day.map((slot) => laneCell(slot, s)))]);
  }
  return {
    table: {
      headerRows: 2,
      widths: ['auto', ...Array.from({ length: acrossWeek }, () => '*')],
      heights: (index: number) => (teachingRows.has(index) ? periodRowHeight * s : 'auto'),
      body,
    },
    layout: laneLayout(lanes.length, s),
  };
}

function placeholders(count: number): TableCell[] {
  return Array.from({ length: Math.max(0, count) }, (): TableCell => ({}));
}

function breakStrip(columns: number, s: number): TableCell {
  return {
    text: 'Pause / récréation',
    colSpan: columns,
    alignment: 'center',
    italics: true,
    fontSize: levelType.label * s,
    color: '#8a5a00',
    fillColor: '#fff4e5',
  };
}

function laneCell(slot: LaneSlot, s: number): TableCell {
  if (slot.kind === 'covered') return {};
  if (slot.kind === 'empty') return { text: '', fillColor: '#fcfcfc' };
  return {
    stack: courseStack(slot.cell, s),
    fillColor: slot.cell.color || undefined,
    rowSpan: slot.span > 1 ? slot.span : undefined,
  };
}

/** A course in its lane: its title, then its subtitle and room when it has them. */
function courseStack(cell: TimetableCell, s: number): Content[] {
  const color = cellTextColor(cell);
  const lines: Content[] = [{ text: cell.title, bold: true, fontSize: levelType.title * s, color }];
  if (cell.subtitle) {
    lines.push({ text: cell.subtitle, fontSize: levelType.subtitle * s, color, margin: [0, 1 * s, 0, 0] });
  }
  if (cell.room) {
    lines.push({
      text: cell.room,
      fontSize: levelType.room * s,
      italics: true,
      color,
      margin: [0, 1 * s, 0, 0],
    });
  }
  return lines;
}

/** Lines between days as in every grid; a fainter line between the classes of a day. */
function laneLayout(laneCount: number, s: number): CustomTableLayout {
  const betweenDays = (line: number) => line <= 1 || (line - 1) % laneCount === 0;
  return {
    hLineWidth: () => 0.75,
    vLineWidth: (line) => (betweenDays(line) ? 0.75 : 0.4),
    hLineColor: () => '#999999',
    vLineColor: (line) => (betweenDays(line) ? '#999999' : '#cfcfcf'),
    paddingLeft: () => lanePadding.across * s,
    paddingRight: () => lanePadding.across * s,
    paddingTop: () => lanePadding.down * s,
    paddingBottom: () => lanePadding.down * s,
  };
}
