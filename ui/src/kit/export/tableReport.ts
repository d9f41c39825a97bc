/** A table as an A4 landscape PDF: the document header, one table, the page footer. */
import { makePdf } from './pdfMaker';

export interface ReportHeader {
  schoolName: string;
  subtitle: string;
  personLine?: string;
  title: string;
}

export interface ReportColumn {
  key: string;
  label: string;
  alignment?: 'left' | 'center' | 'right';
}

export type ReportRow = Record<string, string | number>;

const accentGreen = '#1d5f43';

function headerBlock(header: ReportHeader) {
  return [
    {
      columns: [
        { text: 'VORNE', bold: true, fontSize: 16, color: accentGreen, width: 'auto' },
        {
          text: 'Emplois du temps et suivi de l’établissement',
          color: accentGreen,
          fontSize: 9,
          margin: [8, 5, 0, 0],
        },
      ],
    },
    { text: header.schoolName, bold: true, fontSize: 15, margin: [0, 8, 0, 0] },
    { text: header.subtitle, fontSize: 9.5 },
    ...(header.personLine ? [{ text: header.personLine, fontSize: 9.5 }] : []),
    { text: header.title, bold: true, fontSize: 13, margin: [0, 6, 0, 0] },
    {
      canvas: [{ type: 'line', x1: 0, y1: 4, x2: 770, y2: 4, lineWidth: 1.5, lineColor: accentGreen }],
      margin: [0, 0, 0, 10],
    },
  ];
}

/** The pdfmake description of the report: what `tableReportPdf` prints. */
export function tableReportDocument(
  header: ReportHeader,
  columns: readonly ReportColumn[],
  rows: readonly ReportRow[],
  generatedOn: string,
) {
  const cell = (row: ReportRow, column: ReportColumn) => ({
    text: String(row[column.key] ?? ''),
    alignment: column.alignment ?? 'left',
  });
  return {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [36, 36, 36, 40],
    defaultStyle: { fontSize: 9 },
    content: [
      ...headerBlock(header),
      {
        table: {
          headerRows: 1,
          widths: columns.map(() => '*'),
          body: [
            columns.map((column) => ({
              text: column.label,
              bold: true,
              alignment: column.alignment ?? 'left',
            })),
            ...rows.map((row) => columns.map((column) => cell(row, column))),
          ],
        },
        layout: {
          hLineWidth: () => 0.75,
          vLineWidth: () => 0.75,
          hLineColor: () => '#999999',
          vLineColor: () => '#999999',
          paddingLeft: () => 6,
          paddingRight: () => 6,
          paddingTop: () => 5,
          paddingBottom: () => 5,
        },
      },
    ],
    footer: (page: number, pages: number) => ({
      text: `VORNE — Généré le ${generatedOn} — page ${page}/${pages}`,
      fontSize: 8,
      alignment: 'center',
      margin: [0, 12, 0, 0],
    }),
  };
}

export function tableReportPdf(
  header: ReportHeader,
  columns: readonly ReportColumn[],
  rows: readonly ReportRow[],
  generatedOn: string,
): Promise<string> {
  return makePdf(tableReportDocument(header, columns, rows, generatedOn));
}
