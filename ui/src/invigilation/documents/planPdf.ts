import type { Content, TableCell, TDocumentDefinitions } from 'pdfmake/interfaces';

import { brandColor, productLine } from '../../documents/constants';
import { generationDate } from '../../documents/format';
import { inPdfBuildQueue } from '../../documents/pdf/buildQueue';
import { documentHeaderPdf } from '../../documents/pdf/documentHeaderPdf';
import { fitToPages } from '../../documents/pdf/fitToPages';
import { pageCountTracker, pageFooter } from '../../documents/pdf/pageFooter';
import { createPdfBase64, loadPdfEngine, type PdfBase64 } from '../../documents/pdf/pdfModule';
import { standardTableLayout, tableLayout } from '../../documents/pdf/tableLayout';
import type { DocumentHeader } from '../../documents/types';
import { hoursLabel } from '../lookups';
import type { CalendarRow, PersonSheet, PlanningRow, PlanningSlot } from './planDocumentRows';

const headFill = '#f0f0f0';
const missingColour = '#b02a2a';

const headCell = (text: string, fontSize = 9): TableCell => ({
  text,
  bold: true,
  fontSize,
  alignment: 'center',
  fillColor: headFill,
});

/** The period's exams by date, with their surveillants. */
export function calendarPdf(header: DocumentHeader, rows: readonly CalendarRow[]): Promise<PdfBase64> {
  const body: TableCell[][] = [
    ['Heure', 'Durée', 'Discipline', 'Classe', 'Salle', 'Surveillant(s)'].map((t) => headCell(t)),
  ];
  const dates = [...new Set(rows.map((row) => row.date))].sort();
  for (const date of dates) {
    const ofDate = rows.filter((row) => row.date === date).sort((a, b) => a.time.localeCompare(b.time));
    body.push([
      {
        text: ofDate[0].dateLabel,
        colSpan: 6,
        bold: true,
        fontSize: 10,
        color: '#ffffff',
        fillColor: brandColor,
        margin: [2, 3, 2, 3],
      },
      {},
      {},
      {},
      {},
      {},
    ]);
    for (const row of ofDate) {
      body.push([
        { text: row.time, fontSize: 9 },
        { text: hoursLabel(row.hours), fontSize: 9, alignment: 'center' },
        { text: row.discipline, fontSize: 9, bold: true },
        { text: row.className, fontSize: 9 },
        { text: row.room, fontSize: 9 },
        row.surveillants.length > 0
          ? { stack: row.surveillants.map((name) => ({ text: name })), fontSize: 9 }
          : {
              text: row.understaffed ? 'À compléter' : '—',
              italics: true,
              color: missingColour,
              fontSize: 9,
            },
      ]);
    }
  }
  return createPdfBase64({
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [24, 24, 24, 40],
    content: [
      ...documentHeaderPdf(header),
      {
        table: { headerRows: 1, widths: ['auto', 'auto', '*', '*', 'auto', '*'], body },
        layout: standardTableLayout,
      },
    ],
    footer: pageFooter(generationDate()),
  });
}

/** The scales a planning tries, largest first. */
export const planningScales: readonly number[] = [1, 0.9, 0.8, 0.75, 0.7];
const slotsPerTable = 12;

/** Date columns cut into tables of twelve; a period without dates still gets one table. */
export function slotChunks<T>(slots: readonly T[]): T[][] {
  if (slots.length === 0) return [[]];
  const chunks: T[][] = [];
  for (let at = 0; at < slots.length; at += slotsPerTable) chunks.push(slots.slice(at, at + slotsPerTable));
  return chunks;
}

export interface PlanningInput {
  header: DocumentHeader;
  slots: readonly PlanningSlot[];
  rows: readonly PlanningRow[];
  firstHeading: string;
}

export function planningDefinition(input: PlanningInput, scale: number, date: string): TDocumentDefinitions {
  const u = 8 * scale;
  const chunks = slotChunks(input.slots);
  const grouped = input.rows.some((row) => row.group !== undefined);
  const tables: Content[] = chunks.map((chunk, index) => {
    const last = index === chunks.length - 1;
    const columns = 1 + chunk.length + (last ? 1 : 0);
    const head: TableCell[] = [
      { text: input.firstHeading, bold: true, fontSize: u + 0.5, fillColor: headFill },
      ...chunk.map((slot): TableCell => ({
        text: slot.time ? `${slot.label}\n${slot.time}` : slot.label,
        bold: true,
        alignment: 'center',
        color: '#ffffff',
        fillColor: brandColor,
        fontSize: u,
      })),
      ...(last ? [headCell('Total', u + 0.5)] : []),
    ];
    const body: TableCell[][] = [head];
    let group: string | undefined;
    for (const row of input.rows) {
      if (grouped && row.group !== group) {
        group = row.group;
        body.push([
          { text: row.group ?? '', colSpan: columns, bold: true, fontSize: u + 0.5, fillColor: '#dfe7f2' },
          ...Array.from({ length: columns - 1 }, () => ({})),
        ]);
      }
      body.push([
        {
          text: [
            { text: row.name, bold: true },
            ...(row.role ? [{ text: ` · ${row.role}`, color: '#666666', fontSize: u - 1 }] : []),
          ],
          fontSize: u,
        },
        ...chunk.map((slot): TableCell => {
          const texts = row.cells[slot.key];
          return texts && texts.length > 0
            ? { text: texts.join('\n'), fontSize: u, fillColor: '#e8f1fb' }
            : { text: '' };
        }),
        ...(last
          ? [
              {
                text: `${hoursLabel(row.hours)} · ${row.sessions}`,
                bold: true,
                alignment: 'center' as const,
                noWrap: true,
                fontSize: u,
                color: row.sessions === 0 ? missingColour : undefined,
              },
            ]
          : []),
      ]);
    }
    const layout = { ...tableLayout(0.4), hLineWidth: () => 0.5, vLineWidth: () => 0.5 };
    return {
      table: {
        headerRows: 1,
        dontBreakRows: true,
        widths: ['auto', ...chunk.map(() => '*'), ...(last ? ['auto'] : [])],
        body,
      },
      layout,
      ...(index > 0 ? { pageBreak: 'before' as const } : {}),
      margin: [0, 6, 0, 0],
    } as Content;
  });
  return {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [18, 18, 18, 28],
    content: [
      {
        columns: [
          {
            width: '*',
            stack: [
              { text: input.header.schoolName, bold: true, fontSize: 10 },
              { text: input.header.subtitle, fontSize: 7, color: '#555555' },
            ],
          },
          { width: 'auto', text: input.header.title, bold: true, fontSize: 11, alignment: 'center' },
          { width: '*', text: productLine, fontSize: 6.5, color: brandColor, alignment: 'right' },
        ],
      },
      ...tables,
      {
        text: "Total : heures de surveillance · nombre d'épreuves.",
        fontSize: 6.5,
        color: '#666666',
        margin: [0, 4, 0, 0],
      },
    ],
    footer: pageFooter(date, true),
  };
}

/**
 * The planning at the largest scale that takes no more pages than the smallest does: one layout
 * at 0.7 to learn that page count, then the scales from 1 down, then the document itself.
 */
export function planningPdf(input: PlanningInput): Promise<PdfBase64> {
  return inPdfBuildQueue(async () => {
    const date = generationDate();
    const build = (scale: number) => planningDefinition(input, scale, date);
    const engine = await loadPdfEngine();
    pageCountTracker.pages = 0;
    await engine.layOutPdf(build(planningScales.at(-1) ?? 0.7));
    const pages = Math.max(1, pageCountTracker.pages);
    const scale = await fitToPages(build, pages, planningScales);
    return createPdfBase64(build(scale));
  });
}

/** One sheet per person to sign: the duties, with whom, and the total. */
export function sheetsPdf(
  header: DocumentHeader,
  periodName: string,
  sheets: readonly PersonSheet[],
): Promise<PdfBase64> {
  const content: Content[] = sheets.map((sheet, index) => {
    const rows = [...sheet.rows].sort((a, b) => `${a.date}${a.time}`.localeCompare(`${b.date}${b.time}`));
    const body: TableCell[][] = [
      ['Date', 'Heure', 'Durée', 'Discipline', 'Classe', 'Salle', 'Avec'].map((t) => headCell(t, 8.5)),
    ];
    if (rows.length === 0) {
      body.push([
        {
          text: 'Aucune séance pour cette période.',
          colSpan: 7,
          italics: true,
          alignment: 'center',
          fontSize: 8.5,
        },
        {},
        {},
        {},
        {},
        {},
        {},
      ]);
    }
    for (const row of rows) {
      body.push([
        { text: row.dateLabel, fontSize: 8.5 },
        { text: row.time, alignment: 'center', noWrap: true, fontSize: 8.5 },
        { text: hoursLabel(row.hours), alignment: 'center', noWrap: true, fontSize: 8.5 },
        { text: row.discipline, bold: true, fontSize: 8.5 },
        { text: row.className, noWrap: true, fontSize: 8.5 },
        { text: row.room, noWrap: true, fontSize: 8.5 },
        { text: row.with.length > 0 ? row.with.join(', ') : '—', fontSize: 8 },
      ]);
    }
    const count = rows.length;
    const hours = rows.reduce((sum, row) => sum + row.hours, 0);
    return {
      unbreakable: true,
      stack: [
        ...(index > 0
          ? [
              {
                canvas: [
                  {
                    type: 'line',
                    x1: 0,
                    y1: 0,
                    x2: 539,
                    y2: 0,
                    lineWidth: 0.5,
                    dash: { length: 3 },
                    lineColor: '#999999',
                  },
                ],
                margin: [0, 8, 0, 8],
              } as Content,
            ]
          : []),
        {
          columns: [
            { text: header.schoolName, bold: true, fontSize: 10 },
            {
              text: `Fiche de surveillance — ${periodName}`,
              fontSize: 9,
              color: '#444444',
              alignment: 'right',
            },
          ],
        },
        {
          text: `${sheet.role} : ${sheet.name} — ${count} séance${count > 1 ? 's' : ''} — Total : ${hoursLabel(hours)}`,
          bold: true,
          fontSize: 10,
          margin: [0, 4, 0, 4],
        },
        {
          table: { headerRows: 1, widths: ['auto', 'auto', 'auto', '*', 'auto', 'auto', '*'], body },
          layout: tableLayout(0.5),
        },
        {
          columns: [
            {
              text: [
                { text: 'Le surveillant ', bold: true },
                { text: '(lu et approuvé, signature)', color: '#666666', fontSize: 7.5 },
              ],
            },
            { text: "Le Chef d'établissement", bold: true, alignment: 'right' },
          ],
          fontSize: 8.5,
          margin: [0, 6, 0, 22],
        },
      ],
    } as Content;
  });
  return createPdfBase64({
    pageSize: 'A4',
    pageOrientation: 'portrait',
    pageMargins: [28, 24, 28, 40],
    content,
    footer: pageFooter(generationDate(), true),
  });
}
