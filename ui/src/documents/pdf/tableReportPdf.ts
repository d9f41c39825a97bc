import type { Content, TableCell } from 'pdfmake/interfaces';

import { frenchNumber } from '../../lib/frenchFigures';
import { generationDate } from '../format';
import type { DocumentHeader, ReportColumn, ReportRow } from '../types';
import { fullRuleLength, type HeadLook, headNodes } from './documentHeaderPdf';
import { reportFooter } from './pageFooter';
import { createPdfBase64, type PdfBase64 } from './pdfModule';
import { standardTableLayout } from './tableLayout';

/** A table report (statistics, follow-up) on as many A4 landscape pages as it needs. */
export function tableReportPdf(
  header: DocumentHeader,
  columns: ReportColumn[],
  rows: ReportRow[],
): Promise<PdfBase64> {
  const date = generationDate();
  const content: Content[] = headNodes(header, reportLook, fullRuleLength);
  if (columns.length > 0) {
    const headerRow: TableCell[] = columns.map((column) => ({
      text: column.label,
      bold: true,
      fontSize: 9,
      fillColor: '#f0f0f0',
      alignment: column.align ?? 'left',
    }));
    const bodyRows = rows.map((row) =>
      columns.map((column): TableCell => ({
        text: textOf(row[column.key]),
        fontSize: 9,
        alignment: column.align ?? 'left',
      })),
    );
    content.push({
      table: { headerRows: 1, widths: columns.map(() => '*'), body: [headerRow, ...bodyRows] },
      layout: { ...standardTableLayout, paddingTop: () => 4, paddingBottom: () => 4 },
    });
  }
  return createPdfBase64({
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [24, 24, 24, 40],
    content,
    footer: reportFooter(date),
  });
}

function textOf(value: ReportRow[string]): string {
  if (value === null || value === undefined) return '';
  return typeof value === 'number' ? frenchNumber(value) : value;
}

/** The report's head, at fixed sizes a little larger than a timetable's. */
const reportLook: HeadLook = {
  logo: 26,
  logoBelow: 4,
  brand: 9,
  brandBelow: 6,
  school: 16,
  subtitle: 10,
  person: 10,
  title: 13,
  titleAbove: 10,
  titleBelow: 6,
  ruleBelow: 10,
};
