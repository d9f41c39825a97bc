import { Users } from 'lucide-react';
import { useState } from 'react';

import { Card } from '../../kit/Card';
import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { EmptyState } from '../../kit/EmptyState';
import { TextField } from '../../kit/TextField';
import type { Institution } from '../../lib/documentTypes';
import type { FollowUpSession, SessionStatus } from '../../lib/followUp/followUp';
import { DayBar } from './DayBar';
import { allTeachersTable, dayTable, exportTable } from '../reports/exports';
import { PageBar, pageOf } from '../PageBar';
import type { PageFigures } from '../pageFigures';
import { Segmented } from '../Segmented';
import { dayView, nameMatches, sessionsByTeacher } from '../sessionView';
import { TeacherCard } from './TeacherCard';
import { frenchDate } from '../../lib/followUp/civilDate';

const cardsPerPage = 24;

interface TeachersCardProps {
  project: Institution;
  figures: PageFigures;
  day: string;
  onDay: (day: string) => void;
  onOpenRegister: (teacherId: string) => void;
  onProlongedAbsence: (teacherId: string) => void;
  onDeclare: (session: FollowUpSession) => void;
  onMakeUp: (session: FollowUpSession) => void;
}

/** Every teacher's year, or the teachers who teach on the chosen day with that day's sessions. */
export function TeachersCard(props: TeachersCardProps) {
  const { project, figures, day } = props;
  const [chosenView, setView] = useState<'today' | 'all'>('today');
  const [classId, setClassId] = useState<string | null>(null);
  const [status, setStatus] = useState<SessionStatus | null>(null);
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(0);
  const view = figures.configured ? chosenView : 'all';
  const firstPage =
    <T,>(set: (value: T) => void) =>
    (value: T) => {
      set(value);
      setPage(0);
    };

  const today = view === 'today' ? dayView(project, day, { classId, status }) : null;
  const byTeacher =
    today?.kind === 'sessions'
      ? sessionsByTeacher(project, today.sessions)
      : new Map<string, FollowUpSession[]>();
  const shown = project.teachers.filter(
    (teacher) => (view === 'all' || byTeacher.has(teacher.id)) && nameMatches(teacher.name, search),
  );
  const paged = pageOf(shown, page, cardsPerPage);

  const exportedTable = () =>
    today === null
      ? allTeachersTable(project, figures.followUps)
      : dayTable(project, day, today.kind === 'sessions' ? today.sessions : []);

  let empty: { title: string; description: string } | null = null;
  if (today?.kind === 'outside') {
    empty = {
      title: 'Hors période scolaire',
      description: `L'année est configurée du ${frenchDate(today.start)} au ${frenchDate(today.end)}.`,
    };
  } else if (today?.kind === 'holiday') {
    const { label, start_date: start, end_date: end } = today.period;
    empty = {
      title: label,
      description: `Du ${frenchDate(start)} au ${frenchDate(end)} — aucun cours prévu.`,
    };
  } else if (shown.length === 0) {
    empty = {
      title: 'Aucun résultat',
      description:
        view === 'today' ? "Aucun enseignant n'a cours pour ce filtre." : 'Rien pour cette recherche.',
    };
  }

  return (
    <Card
      title="Enseignants"
      icon={Users}
      action={
        <div className="flex items-center gap-2">
          <ExportPdfButton onExport={() => void exportTable(project, exportedTable())} />
          <PrintButton pdfOnly onPrint={() => exportTable(project, exportedTable(), printPdfDocument)} />
          <span className="text-sm text-muted">{shown.length}</span>
        </div>
      }
      className="flex flex-col gap-4 p-5"
    >
      {project.teachers.length === 0 ? (
        <EmptyState icon={Users} title="Aucun enseignant" />
      ) : (
        <>
          <div className="flex flex-wrap items-end justify-between gap-3">
            <Segmented
              label="Vue"
              value={view}
              onChange={firstPage(setView)}
              options={[
                {
                  value: 'today',
                  label: "Aujourd'hui",
                  disabled: !figures.configured,
                  title: figures.configured
                    ? undefined
                    : 'Configurez le calendrier scolaire pour activer cette vue',
                },
                { value: 'all', label: 'Tous' },
              ]}
            />
            <div className="w-64">
              <TextField
                value={search}
                onChange={firstPage(setSearch)}
                placeholder="Rechercher un enseignant..."
                ariaLabel="Rechercher un enseignant..."
              />
            </div>
          </div>
          {view === 'today' && (
            <DayBar
              project={project}
              day={day}
              onDay={firstPage(props.onDay)}
              classId={classId}
              onClass={firstPage(setClassId)}
              status={status}
              onStatus={firstPage(setStatus)}
            />
          )}
          {empty ? (
            <EmptyState title={empty.title} description={empty.description} />
          ) : (
            <>
              <div className="grid gap-3 lg:grid-cols-2">
                {paged.entries.map((teacher) => (
                  <TeacherCard
                    key={teacher.id}
                    project={project}
                    teacher={teacher}
                    followUp={figures.followUps.get(teacher.id)!}
                    daySessions={view === 'today' ? (byTeacher.get(teacher.id) ?? []) : null}
                    onOpenRegister={() => props.onOpenRegister(teacher.id)}
                    onProlongedAbsence={() => props.onProlongedAbsence(teacher.id)}
                    onDeclare={props.onDeclare}
                    onMakeUp={props.onMakeUp}
                  />
                ))}
              </div>
              <PageBar
                page={paged.page}
                pageCount={paged.pageCount}
                suffix={` — ${shown.length} enseignant(s)`}
                onPage={setPage}
              />
            </>
          )}
        </>
      )}
    </Card>
  );
}
