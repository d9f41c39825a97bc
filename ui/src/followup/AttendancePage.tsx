import { BarChart3, CalendarClock, CalendarDays, ClipboardList, Megaphone } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { EmptyState } from '../kit/EmptyState';
import { todayDate } from '../lib/followUp/civilDate';
import type { Institution } from '../lib/documentTypes';
import type { FollowUpSession } from '../lib/followUp/followUp';
import { AbsencesDialog } from './absences/AbsencesDialog';
import { CalendarDialog } from './calendar/CalendarDialog';
import { CollectiveEventDialog } from './absences/CollectiveEventDialog';
import { DeclareAbsenceDialog } from './absences/DeclareAbsenceDialog';
import { MakeUpDialog } from './absences/MakeUpDialog';
import { OrphanDeclarationsBanner } from './orphans/OrphanDeclarationsBanner';
import { pageFigures } from './pageFigures';
import { ProlongedAbsenceDialog } from './absences/ProlongedAbsenceDialog';
import { RegisterDialog } from './reports/RegisterDialog';
import { StatisticsDialog } from './reports/StatisticsDialog';
import { TeachersCard } from './day/TeachersCard';

export type OpenDialog =
  | { kind: 'calendar' }
  | { kind: 'event' }
  | { kind: 'absences' }
  | { kind: 'statistics' }
  | { kind: 'register'; teacherId: string };

/** The day's sessions, the teachers' hours over the year, and every declaration that changes them. */
export function AttendancePage({ project }: { project: Institution }) {
  const figures = pageFigures(project);
  const [day, setDay] = useState(todayDate);
  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  // A session's own dialog opens above the register or the absences list that offered it.
  const [sessionDialog, setSessionDialog] = useState<{
    kind: 'declare' | 'makeUp';
    session: FollowUpSession;
  } | null>(null);
  // The date fields of the calendar and of the custom ranges start from the bounds the page found.
  const [bounds] = useState(() => ({
    start: project.calendar.year_start_date ?? '',
    end: project.calendar.year_end_date ?? '',
  }));
  const close = () => setDialog(null);
  const declare = (session: FollowUpSession) => setSessionDialog({ kind: 'declare', session });
  const makeUp = (session: FollowUpSession) => setSessionDialog({ kind: 'makeUp', session });
  const closeSession = () => setSessionDialog(null);
  // Opened from a card or from a register, which stays open beneath it.
  const [prolongedFor, setProlongedFor] = useState<string | null>(null);
  const absences = figures.absencesToMakeUp.length;
  const teacherOf = (id: string) => project.teachers.find((teacher) => teacher.id === id);

  return (
    <div className="flex flex-col gap-6">
      <header className="flex flex-col gap-4">
        <div>
          <h1 className="text-2xl font-bold text-primary">Gestion quotidienne</h1>
          <p className="mt-1 text-sm text-secondary">
            Situation du jour, absences et heures dues/réalisées — chaque déclaration compte immédiatement et
            reste annulable à tout moment.
          </p>
        </div>
        <div className="flex flex-wrap gap-2">
          <Button
            variant="secondary"
            disabled={!figures.configured}
            onClick={() => setDialog({ kind: 'statistics' })}
          >
            <BarChart3 size={16} aria-hidden="true" />
            Statistiques
          </Button>
          <Button
            variant="secondary"
            disabled={!figures.configured}
            onClick={() => setDialog({ kind: 'absences' })}
          >
            <CalendarClock size={16} aria-hidden="true" />
            Absences à rattraper
            {absences > 0 && <Badge variant="critical">{absences}</Badge>}
          </Button>
          <Button variant="secondary" onClick={() => setDialog({ kind: 'calendar' })}>
            <CalendarDays size={16} aria-hidden="true" />
            Calendrier scolaire
          </Button>
          <Button onClick={() => setDialog({ kind: 'event' })}>
            <Megaphone size={16} aria-hidden="true" />
            Événement collectif
          </Button>
        </div>
      </header>

      {figures.pendingCount > 0 && (
        <div
          role="status"
          className="rounded-xl border border-warning/40 bg-warning-bg px-4 py-3 text-sm text-warning"
        >
          <strong>{figures.pendingCount}</strong>
          {` déclaration${figures.pendingCount > 1 ? 's' : ''} en attente de validation.`}
        </div>
      )}

      <OrphanDeclarationsBanner project={project} />

      {!figures.configured && (
        <div className="rounded-2xl border border-line bg-surface-1">
          <EmptyState
            icon={ClipboardList}
            title="Calendrier scolaire non configuré"
            description="Renseignez les dates de début et de fin d'année pour activer le suivi du jour et des heures."
          />
          <div className="-mt-10 flex justify-center pb-8">
            <Button onClick={() => setDialog({ kind: 'calendar' })}>Configurer le calendrier</Button>
          </div>
        </div>
      )}

      <TeachersCard
        project={project}
        figures={figures}
        day={day}
        onDay={setDay}
        onOpenRegister={(teacherId) => setDialog({ kind: 'register', teacherId })}
        onProlongedAbsence={setProlongedFor}
        onDeclare={declare}
        onMakeUp={makeUp}
      />

      {dialog?.kind === 'calendar' && (
        <CalendarDialog
          project={project}
          initialStart={bounds.start}
          initialEnd={bounds.end}
          onClose={close}
        />
      )}
      {dialog?.kind === 'event' && <CollectiveEventDialog project={project} day={day} onClose={close} />}
      {dialog?.kind === 'absences' && (
        <AbsencesDialog project={project} figures={figures} onMakeUp={makeUp} onClose={close} />
      )}
      {dialog?.kind === 'statistics' && (
        <StatisticsDialog project={project} bounds={bounds} onClose={close} />
      )}
      {dialog?.kind === 'register' && teacherOf(dialog.teacherId) && (
        <RegisterDialog
          project={project}
          teacher={teacherOf(dialog.teacherId)!}
          onDeclare={declare}
          onMakeUp={makeUp}
          onProlongedAbsence={() => setProlongedFor(dialog.teacherId)}
          onClose={close}
        />
      )}
      {prolongedFor !== null && teacherOf(prolongedFor) && (
        <ProlongedAbsenceDialog
          project={project}
          teacher={teacherOf(prolongedFor)!}
          day={day}
          onClose={() => setProlongedFor(null)}
        />
      )}
      {sessionDialog?.kind === 'declare' && (
        <DeclareAbsenceDialog project={project} session={sessionDialog.session} onClose={closeSession} />
      )}
      {sessionDialog?.kind === 'makeUp' && (
        <MakeUpDialog project={project} session={sessionDialog.session} onClose={closeSession} />
      )}
    </div>
  );
}
