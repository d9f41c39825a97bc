import { AlertTriangle, BookCopy, CalendarDays, ClipboardList, FileDown, FileUp, Plus } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { EvaluationPeriod, Institution, SurveillanceSession } from '../../lib/documentTypes';
import { CalendarDialog } from './CalendarDialog';
import { ConflictLines } from './ConflictLines';
import { conflictSummary, sessionConflicts } from './examConflicts';
import { TemplatesDialog } from '../templates/TemplatesDialog';
import { ImportPreviewDialog } from '../excel/ImportPreviewDialog';
import { readPlanFile, saveTemplate } from '../excel/planFileActions';
import type { MappedPlan } from '../excel/planMapping';
import { className, disciplineName, hoursLabel, periodSessions, roomLabel } from '../lookups';
import { Pager, pageSize } from '../Pager';
import { SessionDialog, type SessionDialogOpening } from './SessionDialog';
import { sendChange } from '../sendCommand';
import { RowActions } from '../RowActions';
import { frenchDate } from '../../lib/frenchFigures';

/** The chosen period's sessions, 20 a page, with the session dialog. */
export function SessionsCard({ project, period }: { project: Institution; period: EvaluationPeriod }) {
  const [page, setPage] = useState(0);
  const [dialog, setDialog] = useState<SessionDialogOpening | null>(null);
  const [calendarOpen, setCalendarOpen] = useState(false);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  const [preview, setPreview] = useState<(MappedPlan & { source: string }) | null>(null);
  const sessions = periodSessions(project, period.id);
  const shown = sessions.slice(page * pageSize, (page + 1) * pageSize);
  const conflicts = sessionConflicts(project);
  const inConflict = sessions.filter((session) => conflicts.has(session.id)).length;

  const remove = async (session: SurveillanceSession) => {
    if (await confirmBox('Supprimer cette séance ?', { confirmLabel: 'Supprimer', danger: true })) {
      void sendChange(() => commandClient.deleteSurveillanceSession(session.id));
    }
  };

  return (
    <Card
      title={`Séances — ${period.name}`}
      icon={ClipboardList}
      action={
        <div className="flex items-center gap-1">
          <Button variant="secondary" size="sm" onClick={() => setTemplatesOpen(true)}>
            <BookCopy size={14} aria-hidden="true" /> Modèles de compositions
          </Button>
          <IconButton
            icon={FileDown}
            title="Télécharger le modèle Excel du planning des évaluations"
            onClick={() => void saveTemplate()}
          />
          <IconButton
            icon={FileUp}
            title="Importer le planning des évaluations (Excel)"
            onClick={() => void readPlanFile(project).then((read) => read && setPreview(read))}
          />
          <IconButton icon={CalendarDays} title="Vue calendrier" onClick={() => setCalendarOpen(true)} />
          <IconButton
            icon={Plus}
            variant="solid"
            title="Ajouter une séance"
            onClick={() => setDialog({ session: null, date: '', startTime: '08:00' })}
          />
        </div>
      }
    >
      {sessions.length === 0 ? (
        <EmptyState
          title="Aucune séance"
          description="Ajoutez les devoirs/compositions à surveiller pour cette période."
        />
      ) : (
        <ul className="divide-y divide-line">
          {inConflict > 0 && (
            <li role="alert" className="flex items-center gap-2 px-5 py-2 text-sm font-medium text-critical">
              <AlertTriangle size={15} aria-hidden="true" />
              {conflictSummary(inConflict)}
            </li>
          )}
          {shown.map((session) => (
            <li key={session.id} className="flex items-center gap-3 px-5 py-3">
              <div className="min-w-0 flex-1">
                <div className="font-medium text-primary">
                  {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)}`}
                </div>
                <div className="text-sm text-muted">
                  {`${frenchDate(session.date)} à ${session.start_time} · ${hoursLabel(session.duration_hours)} · ${roomLabel(project, session.room_id)} · ${session.required_surveillants} surveillant(s)`}
                </div>
                <ConflictLines
                  project={project}
                  session={session}
                  conflicts={conflicts.get(session.id) ?? []}
                />
              </div>
              <RowActions
                onEdit={() => setDialog({ session, date: '', startTime: '' })}
                onDelete={() => remove(session)}
              />
            </li>
          ))}
        </ul>
      )}
      <Pager total={sessions.length} page={page} onPage={setPage} />
      {templatesOpen && (
        <TemplatesDialog
          project={project}
          sessions={sessions}
          onClose={() => setTemplatesOpen(false)}
          onPreview={(plan) => {
            setTemplatesOpen(false);
            setPreview(plan);
          }}
        />
      )}
      {preview && (
        <ImportPreviewDialog
          project={project}
          periodId={period.id}
          source={preview.source}
          items={preview.items}
          warnings={preview.warnings}
          namesakes={preview.namesakes}
          onClose={() => setPreview(null)}
        />
      )}
      {calendarOpen && (
        <CalendarDialog
          project={project}
          sessions={sessions}
          onClose={() => setCalendarOpen(false)}
          onPlace={(date, startTime) => {
            setCalendarOpen(false);
            setDialog({ session: null, date, startTime });
          }}
          onEdit={(session) => {
            setCalendarOpen(false);
            setDialog({ session, date: '', startTime: '' });
          }}
        />
      )}
      {dialog && (
        <SessionDialog
          project={project}
          periodId={period.id}
          opening={dialog}
          onClose={() => setDialog(null)}
        />
      )}
    </Card>
  );
}
