import { BarChart3, CalendarClock, CheckCircle2, Clock, Percent, UserX } from 'lucide-react';
import { useState } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { StatTile } from '../../kit/StatTile';
import { todayDate } from '../../lib/followUp/civilDate';
import type { Institution } from '../../lib/documentTypes';
import {
  overallRow,
  rowsByMonth,
  rowsBySubject,
  reasonRows,
  rowsByTeacher,
  type ReportFilter,
} from '../../lib/followUp/followUpReport';
import { exportTable, statisticsTable } from './exports';
import { HoursTable } from './HoursTable';
import { ReasonTable } from './ReasonTable';
import { classChoices, rangeOf, rangeText, type RangeChoice } from './reportRange';
import { RangeChooser } from './RangeChooser';
import { Segmented } from '../Segmented';
import { frenchHours } from '../../lib/frenchFigures';

interface StatisticsDialogProps {
  project: Institution;
  bounds: { start: string; end: string };
  onClose: () => void;
}

type Grouping = 'teacher' | 'subject' | 'month';
const headings: Record<Grouping, string> = { teacher: 'Enseignant', subject: 'Matière', month: 'Mois' };
const allClasses = '';

export function StatisticsDialog({ project, bounds, onClose }: StatisticsDialogProps) {
  const today = todayDate();
  const [range, setRange] = useState<RangeChoice>({
    kind: 'year',
    today,
    month: today.slice(0, 7),
    from: bounds.start,
    to: bounds.end,
  });
  const [grouping, setGrouping] = useState<Grouping>('teacher');
  const [classValue, setClassValue] = useState(allClasses);
  const choices = classChoices(project);
  const chosenClass = choices.find((choice) => choice.value === classValue);
  const filter: ReportFilter = { range: rangeOf(range), studentSetIds: chosenClass?.setIds };
  const rows =
    grouping === 'teacher'
      ? rowsByTeacher(project, filter, today)
      : grouping === 'subject'
        ? rowsBySubject(project, filter, today)
        : rowsByMonth(project, filter, today);
  const total = overallRow(project, filter, today);
  const breakdown = reasonRows(project, filter, today);
  const shownTable = () =>
    statisticsTable(grouping, headings[grouping], rangeText(range), chosenClass?.label ?? null, rows, total);

  return (
    <Modal open onClose={onClose} title="Statistiques" icon={BarChart3} size="full">
      <div className="flex flex-col gap-5">
        <div className="flex justify-end gap-1">
          <ExportPdfButton onExport={() => void exportTable(project, shownTable())} />
          <PrintButton pdfOnly onPrint={() => exportTable(project, shownTable(), printPdfDocument)} />
        </div>
        <div className="grid gap-3 sm:grid-cols-3 xl:grid-cols-6">
          <StatTile label="Heures dues" value={frenchHours(total.dueHours)} icon={Clock} />
          <StatTile
            label="Heures réalisées"
            value={frenchHours(total.realizedHours)}
            icon={CheckCircle2}
            accent="#1baf7a"
          />
          <StatTile
            label="Taux de réalisation"
            value={total.realizationRate === null ? '—' : `${total.realizationRate}%`}
            icon={Percent}
          />
          <StatTile
            label="En attente de validation"
            value={frenchHours(total.pendingValidationHours)}
            icon={Clock}
            accent="#eda100"
          />
          <StatTile
            label="Absences confirmées"
            value={frenchHours(total.lostHours)}
            icon={UserX}
            accent="#e34948"
          />
          <StatTile
            label="À venir"
            value={frenchHours(total.upcomingHours)}
            icon={CalendarClock}
            accent="#0ea5e9"
          />
        </div>
        <div className="flex flex-wrap items-end gap-3">
          <RangeChooser
            range={range}
            onChange={setRange}
            kinds={[
              { value: 'today', label: "Aujourd'hui" },
              { value: 'month', label: 'Ce mois' },
              { value: 'custom', label: 'Personnalisée' },
              { value: 'year', label: 'Année complète' },
            ]}
          />
          <Segmented
            label="Regroupement"
            value={grouping}
            onChange={setGrouping}
            options={[
              { value: 'teacher', label: 'Par enseignant' },
              { value: 'subject', label: 'Par matière' },
              { value: 'month', label: 'Par mois' },
            ]}
          />
          <div className="w-56">
            <SelectField
              label="Classe / Niveau"
              value={classValue}
              onChange={(value) => setClassValue(String(value))}
              options={[{ value: allClasses, label: 'Toutes les classes' }, ...choices]}
            />
          </div>
        </div>
        <p className="text-sm font-medium text-secondary">
          {rangeText(range)}
          {chosenClass && ` — ${chosenClass.label}`}
        </p>
        <HoursTable heading={headings[grouping]} rows={rows} total={total} />
        {breakdown.length > 0 && <ReasonTable rows={breakdown} />}
      </div>
    </Modal>
  );
}
