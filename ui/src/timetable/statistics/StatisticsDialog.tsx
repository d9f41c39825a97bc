import { BarChart3 } from 'lucide-react';
import { useMemo } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { tableReportPdf } from '../../documents/pdf/tableReportPdf';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { type PdfOutput, savePdfDocument } from '../../documents/saveDocument';
import { headerSubtitle } from '../../documents/timetable/headerSubtitle';
import { schoolNameOf } from '../../documents/timetable/timetableHeader';
import { Modal } from '../../kit/Modal';
import type { Institution } from '../../lib/documentTypes';
import {
  type ListedRecord,
  listedRecords,
  recordAggregates,
  type RecordAggregate,
  type ViewKey,
} from '../pageViews';
import { detailTable, type StatisticsTable, summaryTable } from './statisticsTables';

interface StatisticsDialogProps {
  open: boolean;
  onClose: () => void;
  project: Institution;
  view: ViewKey;
  viewLabel: string;
  allRecords: readonly ListedRecord[];
  aggregates: Map<string, RecordAggregate>;
}

function exportTable(
  project: Institution,
  title: string,
  table: StatisticsTable,
  output: PdfOutput = savePdfDocument,
) {
  return output(title, () =>
    tableReportPdf(
      { schoolName: schoolNameOf(project), subtitle: headerSubtitle(project.info), personLine: null, title },
      table.columns,
      table.rows,
    ),
  );
}

function TableBlock({ table, label }: { table: StatisticsTable; label: string }) {
  return (
    <div className="overflow-x-auto rounded-xl border border-line">
      <table className="w-full text-sm" aria-label={label}>
        <thead className="bg-surface-2 text-xs text-secondary">
          <tr>
            {table.columns.map((column) => (
              <th
                key={column.key}
                className={`px-3 py-2 font-semibold ${column.align === 'right' ? 'text-right' : 'text-left'}`}
              >
                {column.label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="divide-y divide-line">
          {table.rows.map((row, index) => (
            <tr key={index}>
              {table.columns.map((column) => (
                <td
                  key={column.key}
                  className={`px-3 py-1.5 text-primary ${column.align === 'right' ? 'text-right tabular-nums' : ''}`}
                >
                  {row[column.key]}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      {table.rows.length === 0 && (
        <p className="px-3 py-4 text-sm text-muted">Rien à afficher pour cette vue.</p>
      )}
    </div>
  );
}

/** The view's hours: a summary per record and a row per combination, each exported as PDF. */
export function StatisticsDialog({
  open,
  onClose,
  project,
  view,
  viewLabel,
  allRecords,
  aggregates,
}: StatisticsDialogProps) {
  const tables = useMemo(() => {
    if (!open) return null;
    // The class and level details count each class's hours as the class view does.
    const totals =
      view === 'teacher' || view === 'room'
        ? aggregates
        : recordAggregates(project, 'class', listedRecords(project, 'class'));
    return {
      summary: summaryTable(project, view, allRecords, aggregates),
      detail: detailTable(project, view, totals),
    };
  }, [open, project, view, allRecords, aggregates]);
  if (tables === null) return null;
  const summaryTitle = `Statistiques de l'emploi du temps — ${viewLabel}`;
  const detailTitle = `Détail vérifiable de l'emploi du temps — ${viewLabel}`;
  return (
    <Modal open={open} onClose={onClose} title={summaryTitle} icon={BarChart3} size="full">
      <div className="flex flex-col gap-4">
        <section className="flex flex-col gap-2">
          <div className="flex items-center gap-2">
            <h3 className="flex-1 font-semibold text-primary">Synthèse</h3>
            <ExportPdfButton onExport={() => exportTable(project, summaryTitle, tables.summary)} />
            <PrintButton
              pdfOnly
              onPrint={() => exportTable(project, summaryTitle, tables.summary, printPdfDocument)}
            />
          </div>
          <TableBlock table={tables.summary} label="Synthèse" />
        </section>
        <section className="flex flex-col gap-2">
          <div className="flex items-center gap-2">
            <div className="flex-1">
              <h3 className="font-semibold text-primary">Détail — vérification</h3>
              <p className="text-xs text-muted">
                Une ligne par combinaison — rien n'est agrégé, pour tout vérifier en détail.
              </p>
            </div>
            <ExportPdfButton onExport={() => exportTable(project, detailTitle, tables.detail)} />
            <PrintButton
              pdfOnly
              onPrint={() => exportTable(project, detailTitle, tables.detail, printPdfDocument)}
            />
          </div>
          <TableBlock table={tables.detail} label="Détail — vérification" />
        </section>
      </div>
    </Modal>
  );
}
