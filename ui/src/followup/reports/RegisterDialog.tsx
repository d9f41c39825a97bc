import {
  CalendarCheck,
  CalendarClock,
  CalendarRange,
  CheckCircle2,
  Clock,
  NotebookText,
  UserX,
} from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { StatTile } from '../../kit/StatTile';
import { TextField } from '../../kit/TextField';
import { frenchDate, monthLabel, todayDate } from '../../lib/followUp/civilDate';
import type { Institution, Teacher } from '../../lib/documentTypes';
import { teacherFollowUp, type FollowUpSession, type SessionStatus } from '../../lib/followUp/followUp';
import { exportTable, registerTable } from './exports';
import { PageBar, pageOf } from '../PageBar';
import { RegisterAnalysis } from './RegisterAnalysis';
import { monthsOf, registerSessions, type RegisterFilter, type RegisterView } from './registerFilter';
import { Segmented } from '../Segmented';
import { SessionActions } from '../day/SessionActions';
import { sessionLine } from '../sessionView';
import { reasonLabels, statusBadges, statusFilters, statusLabels } from '../texts';
import { frenchHours } from '../../lib/frenchFigures';

interface RegisterDialogProps {
  project: Institution;
  teacher: Teacher;
  onDeclare: (session: FollowUpSession) => void;
  onMakeUp: (session: FollowUpSession) => void;
  onProlongedAbsence: () => void;
  onClose: () => void;
}

const entriesPerPage = 10;
const any = '';

/** The detail line of a session: its make-up date, reason and note. */
function detailOf(session: FollowUpSession): string {
  return [
    session.status === 'MadeUp' && session.makeupDate ? `Rattrapée le ${frenchDate(session.makeupDate)}` : '',
    session.reason ? reasonLabels[session.reason] : '',
    session.note ?? '',
  ]
    .filter((part) => part !== '')
    .join(' · ');
}

export function RegisterDialog({
  project,
  teacher,
  onDeclare,
  onMakeUp,
  onProlongedAbsence,
  onClose,
}: RegisterDialogProps) {
  const [filter, setFilter] = useState<RegisterFilter>({
    view: 'day',
    day: todayDate(),
    month: '',
    from: '',
    to: '',
    status: null,
  });
  const [page, setPage] = useState(0);
  const followUp = teacherFollowUp(project, teacher.id);
  const shown = registerSessions(followUp.sessions, filter);
  const paged = pageOf(shown, page, entriesPerPage);
  const set = (change: Partial<RegisterFilter>) => {
    setFilter({ ...filter, ...change });
    setPage(0);
  };
  return (
    <Modal open onClose={onClose} title={`Registre — ${teacher.name}`} icon={NotebookText} size="full">
      <div className="flex flex-col gap-6">
        <section className="flex flex-col gap-3">
          <div className="flex items-center gap-3">
            <h3 className="flex-1 font-semibold text-primary">Vue d'ensemble — année scolaire complète</h3>
            <Button variant="secondary" onClick={onProlongedAbsence}>
              <CalendarRange size={16} aria-hidden="true" />
              Absence prolongée
            </Button>
          </div>
          <div className="grid gap-3 sm:grid-cols-3 xl:grid-cols-6">
            <StatTile label="Heures dues" value={frenchHours(followUp.dueHours)} icon={Clock} />
            <StatTile
              label="Réalisées"
              value={frenchHours(followUp.realizedHours)}
              icon={CheckCircle2}
              accent="#1baf7a"
            />
            <StatTile
              label="À venir"
              value={frenchHours(followUp.upcomingHours)}
              icon={CalendarClock}
              accent="#0ea5e9"
            />
            <StatTile
              label="En attente"
              value={frenchHours(followUp.pendingValidationHours)}
              icon={Clock}
              accent="#eda100"
            />
            <StatTile
              label="Absences confirmées"
              value={frenchHours(followUp.pendingAbsenceHours)}
              icon={UserX}
              accent="#e34948"
            />
            <StatTile label="Rattrapées" value={followUp.madeUpCount} icon={CalendarCheck} accent="#4a3aa7" />
          </div>
        </section>
        <section className="flex flex-col gap-3">
          <div className="flex items-center gap-2">
            <h3 className="flex-1 font-semibold text-primary">Registre détaillé</h3>
            <ExportPdfButton
              onExport={() => void exportTable(project, registerTable(project, teacher, shown))}
            />
            <PrintButton
              pdfOnly
              onPrint={() => exportTable(project, registerTable(project, teacher, shown), printPdfDocument)}
            />
          </div>
          <div className="flex flex-wrap items-end gap-3">
            <Segmented<RegisterView>
              label="Vue du registre"
              value={filter.view}
              onChange={(view) => set({ view })}
              options={[
                { value: 'day', label: 'Jour' },
                { value: 'month', label: 'Mois' },
                { value: 'custom', label: 'Personnalisée' },
                { value: 'all', label: 'Toutes' },
              ]}
            />
            {filter.view === 'day' && (
              <TextField label="Date" type="date" value={filter.day} onChange={(day) => set({ day })} />
            )}
            {filter.view === 'month' && (
              <div className="w-48">
                <SelectField
                  label="Mois"
                  value={filter.month}
                  onChange={(month) => set({ month: String(month) })}
                  options={[
                    { value: any, label: 'Tous les mois' },
                    ...monthsOf(followUp.sessions).map((month) => ({
                      value: month,
                      label: monthLabel(month),
                    })),
                  ]}
                />
              </div>
            )}
            {filter.view === 'custom' && (
              <>
                <TextField label="Du" type="date" value={filter.from} onChange={(from) => set({ from })} />
                <TextField label="Au" type="date" value={filter.to} onChange={(to) => set({ to })} />
              </>
            )}
            <div className="w-44">
              <SelectField
                label="Statut"
                value={filter.status ?? any}
                onChange={(value) => set({ status: value === any ? null : (value as SessionStatus) })}
                options={[{ value: any, label: 'Tous les statuts' }, ...statusFilters]}
              />
            </div>
          </div>
          {shown.length === 0 ? (
            <EmptyState title="Aucune séance" description="Rien pour ce filtre." />
          ) : (
            <ul className="divide-y divide-line rounded-lg border border-line">
              {paged.entries.map((session) => {
                const detail = detailOf(session);
                return (
                  <li
                    key={`${session.date}-${session.activityId}-${session.blockIndex}`}
                    className="flex items-center gap-3 px-4 py-2"
                  >
                    <Badge variant={statusBadges[session.status]}>{statusLabels[session.status]}</Badge>
                    {session.exceptionId !== null && !session.validated && (
                      <Badge variant="warning">En attente</Badge>
                    )}
                    <div className="min-w-0 flex-1">
                      <div className="truncate text-sm text-primary">{sessionLine(project, session)}</div>
                      {detail !== '' && <div className="truncate text-xs text-muted">{detail}</div>}
                    </div>
                    <SessionActions session={session} onDeclare={onDeclare} onMakeUp={onMakeUp} />
                  </li>
                );
              })}
            </ul>
          )}
          <PageBar page={paged.page} pageCount={paged.pageCount} onPage={setPage} />
        </section>
        <RegisterAnalysis project={project} teacher={teacher} />
      </div>
    </Modal>
  );
}
