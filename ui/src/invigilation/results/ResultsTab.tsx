import {
  AlertTriangle,
  CalendarDays,
  Clock,
  FileText,
  History,
  Sparkles,
  TrendingDown,
  TrendingUp,
  UserX,
  Users,
} from 'lucide-react';
import { useState } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { useBusyAction } from '../../documents/useBusyAction';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { IconButton } from '../../kit/IconButton';
import { StatTile } from '../../kit/StatTile';
import { commandClient } from '../../lib/commandClient';
import { projectStore } from '../../lib/projectStore';
import { AssignmentsCard } from './AssignmentsCard';
import { ConflictsCard } from './ConflictsCard';
import {
  exportCalendar,
  exportClassPlanning,
  exportPersonPlanning,
  personSheets,
} from '../documents/planDocuments';
import { HistoryDialog } from './HistoryDialog';
import type { TabProps } from '../tabProps';
import { PeriodSelect } from '../PeriodSelect';
import { className, disciplineName, periodSessions } from '../lookups';
import { diagnosis, loadTiles, periodAssignments, periodUnderstaffed } from './planFigures';
import { sendChange, toastSuccess } from '../sendCommand';
import { SheetsDialog } from '../documents/SheetsDialog';
import { SuggestionDialog, type SuggestionRequest } from './SuggestionDialog';
import { frenchDate } from '../../lib/frenchFigures';

/** "Résultats": generate the period's plan, see what is missing and the load, and correct it. */
export function ResultsTab({ project, periodId, onChoosePeriod }: TabProps) {
  const [generating, setGenerating] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [suggesting, setSuggesting] = useState<SuggestionRequest | null>(null);
  const [sheetsOpen, setSheetsOpen] = useState(false);
  const [printing, print] = useBusyAction();
  const sessions = periodSessions(project, periodId);
  const assignments = periodAssignments(project, sessions);
  const understaffed = periodUnderstaffed(project, sessions);
  const context = { project, periodId, sessions, assignments };
  const sheets = personSheets(project, sessions, assignments);
  const tiles =
    periodId !== null && assignments.length > 0 ? loadTiles(project, sessions, assignments) : null;

  const generate = async () => {
    if (periodId === null) return;
    setGenerating(true);
    projectStore.getState().setGenerating(true);
    const done = await sendChange(
      () => commandClient.generateSurveillanceSchedule(periodId),
      'Échec de la génération : ',
    );
    projectStore.getState().setGenerating(false);
    setGenerating(false);
    if (done) toastSuccess('Calendrier de surveillance généré.');
  };

  return (
    <div className="flex flex-col gap-5">
      <div className="flex flex-wrap items-end gap-3">
        <PeriodSelect project={project} periodId={periodId} onChoosePeriod={onChoosePeriod} />
        <div className="flex-1" />
        {sessions.length > 0 && <ExportPdfButton onExport={() => exportCalendar(context)} />}
        {sessions.length > 0 && (
          <PrintButton
            pdfOnly
            title="Imprimer le calendrier"
            onPrint={() => exportCalendar(context, printPdfDocument)}
          />
        )}
        {sheets.length > 0 && (
          <Button
            variant="secondary"
            disabled={printing}
            onClick={() => void print(() => exportPersonPlanning(context))}
          >
            <CalendarDays size={16} aria-hidden="true" /> Planning des enseignants
          </Button>
        )}
        {sheets.length > 0 && (
          <PrintButton
            pdfOnly
            title="Imprimer le planning par enseignant"
            onPrint={() => exportPersonPlanning(context, printPdfDocument)}
          />
        )}
        {sessions.length > 0 && (
          <Button
            variant="secondary"
            disabled={printing}
            onClick={() => void print(() => exportClassPlanning(context))}
          >
            <CalendarDays size={16} aria-hidden="true" /> Planning des classes
          </Button>
        )}
        {sessions.length > 0 && (
          <PrintButton
            pdfOnly
            title="Imprimer le planning par classe"
            onPrint={() => exportClassPlanning(context, printPdfDocument)}
          />
        )}
        {sheets.length > 0 && (
          <Button variant="secondary" onClick={() => setSheetsOpen(true)}>
            <FileText size={16} aria-hidden="true" /> Fiches individuelles
          </Button>
        )}
        {printing && <span className="text-sm text-muted">Préparation du document...</span>}
        {project.surveillance_generation_history.length > 0 && (
          <IconButton icon={History} title="Versions précédentes" onClick={() => setHistoryOpen(true)} />
        )}
        <Button disabled={periodId === null || generating} onClick={() => void generate()}>
          <Sparkles size={16} aria-hidden="true" />
          {generating ? 'Génération...' : 'Générer le calendrier'}
        </Button>
      </div>

      {understaffed.length > 0 && (
        <Card title="Séances incomplètes" icon={AlertTriangle} accent="#b91c1c">
          <ul className="divide-y divide-line">
            {understaffed.map(([sessionId, missing]) => {
              const session = sessions.find((s) => s.id === sessionId);
              if (!session) return null;
              return (
                <li key={sessionId} className="flex items-start gap-3 px-5 py-3">
                  <div className="min-w-0 flex-1">
                    <div className="font-medium text-primary">
                      {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)} (${frenchDate(session.date)} à ${session.start_time}) : ${missing} place(s) à pourvoir.`}
                    </div>
                    <div className="text-sm text-muted">
                      {diagnosis(project, session, sessions, assignments)}
                    </div>
                  </div>
                  <Button
                    variant="secondary"
                    size="sm"
                    onClick={() => setSuggesting({ sessionId, replacing: null })}
                  >
                    <Users size={14} aria-hidden="true" /> Compléter
                  </Button>
                </li>
              );
            })}
          </ul>
        </Card>
      )}

      <ConflictsCard project={project} sessions={sessions} />

      {tiles && (
        <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
          <StatTile label="Charge moyenne" value={tiles.mean} icon={Clock} />
          <StatTile label="La plus faible" value={tiles.lowest} icon={TrendingDown} />
          <StatTile label="La plus forte" value={tiles.highest} icon={TrendingUp} />
          <StatTile label="Sans surveillance" value={tiles.idle} icon={UserX} />
        </div>
      )}

      <AssignmentsCard
        project={project}
        periodId={periodId}
        sessions={sessions}
        assignments={assignments}
        onSuggest={setSuggesting}
      />

      {suggesting && (
        <SuggestionDialog project={project} request={suggesting} onClose={() => setSuggesting(null)} />
      )}
      {sheetsOpen && <SheetsDialog context={context} sheets={sheets} onClose={() => setSheetsOpen(false)} />}
      {historyOpen && <HistoryDialog project={project} onClose={() => setHistoryOpen(false)} />}
    </div>
  );
}
