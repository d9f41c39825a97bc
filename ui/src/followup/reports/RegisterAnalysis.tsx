import { useState } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { todayDate } from '../../lib/followUp/civilDate';
import type { Institution, Teacher } from '../../lib/documentTypes';
import { overallRow, rowsByMonth, rowsBySubject } from '../../lib/followUp/followUpReport';
import { exportTable, teacherAnalysisTable } from './exports';
import { HoursTable } from './HoursTable';
import { rangeOf, rangeText, type RangeChoice } from './reportRange';
import { RangeChooser } from './RangeChooser';
import { Segmented } from '../Segmented';

/** A teacher's hours by month or by subject over the year, a month or a chosen range. */
export function RegisterAnalysis({ project, teacher }: { project: Institution; teacher: Teacher }) {
  const [grouping, setGrouping] = useState<'month' | 'subject'>('month');
  const [range, setRange] = useState<RangeChoice>({
    kind: 'year',
    today: todayDate(),
    month: todayDate().slice(0, 7),
    from: '',
    to: '',
  });
  const filter = { teacherId: teacher.id, range: rangeOf(range) };
  const heading = grouping === 'month' ? 'Mois' : 'Matière';
  const rows = grouping === 'month' ? rowsByMonth(project, filter) : rowsBySubject(project, filter);
  const total = overallRow(project, filter);
  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center gap-2">
        <h3 className="flex-1 font-semibold text-primary">Analyse par période</h3>
        <ExportPdfButton
          onExport={() =>
            void exportTable(
              project,
              teacherAnalysisTable(teacher, grouping, heading, rangeText(range), rows, total),
            )
          }
        />
        <PrintButton
          pdfOnly
          onPrint={() =>
            exportTable(
              project,
              teacherAnalysisTable(teacher, grouping, heading, rangeText(range), rows, total),
              printPdfDocument,
            )
          }
        />
      </div>
      <div className="flex flex-wrap items-end gap-3">
        <Segmented
          label="Regroupement"
          value={grouping}
          onChange={setGrouping}
          options={[
            { value: 'month', label: 'Par mois' },
            { value: 'subject', label: 'Par matière' },
          ]}
        />
        <RangeChooser
          range={range}
          onChange={setRange}
          kinds={[
            { value: 'year', label: 'Année complète' },
            { value: 'month', label: 'Un mois' },
            { value: 'custom', label: 'Personnalisée' },
          ]}
        />
      </div>
      <HoursTable heading={heading} rows={rows} total={total} />
    </section>
  );
}
