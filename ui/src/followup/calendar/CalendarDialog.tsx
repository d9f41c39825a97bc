import { CalendarDays, Pencil, Plus, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { Institution, NonTeachingPeriod } from '../../lib/documentTypes';
import { change } from '../changes';
import { yearBoundsProblem } from './calendarChecks';
import { PeriodDialog } from './PeriodDialog';
import { frenchDate } from '../../lib/followUp/civilDate';

interface CalendarDialogProps {
  project: Institution;
  /** The year's bounds as the page found them when it was built. */
  initialStart: string;
  initialEnd: string;
  onClose: () => void;
}

const savedNoticeMs = 3000;

/** The school year's real bounds and the days that are not taught inside it. */
export function CalendarDialog({ project, initialStart, initialEnd, onClose }: CalendarDialogProps) {
  const [start, setStart] = useState(initialStart);
  const [end, setEnd] = useState(initialEnd);
  const [saved, setSaved] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const [editing, setEditing] = useState<NonTeachingPeriod | 'new' | null>(null);
  useEffect(() => {
    if (!saved) return;
    const timer = setTimeout(() => setSaved(false), savedNoticeMs);
    return () => clearTimeout(timer);
  }, [saved]);

  const save = async () => {
    const refused = yearBoundsProblem(start, end);
    setProblem(refused);
    if (refused !== null) return setSaved(false);
    const sent = await change(() =>
      commandClient.setAcademicCalendar(start === '' ? null : start, end === '' ? null : end),
    );
    if (sent) setSaved(true);
  };
  const periods = project.calendar.non_teaching_periods;
  return (
    <Modal open onClose={onClose} title="Calendrier scolaire" icon={CalendarDays} size="lg">
      <div className="flex flex-col gap-5">
        <p className="text-sm text-secondary">
          Bornes réelles de l'année scolaire, utilisées pour calculer les heures dues et réalisées de chaque
          enseignant à partir de son emploi du temps hebdomadaire.
        </p>
        <div className="grid grid-cols-2 gap-3">
          <TextField label="Début des cours" type="date" value={start} onChange={setStart} />
          <TextField label="Fin du programme" type="date" value={end} onChange={setEnd} />
        </div>
        <div className="flex items-center gap-3">
          <Button onClick={() => void save()}>Enregistrer</Button>
          {saved && <span className="text-sm text-good">Calendrier enregistré.</span>}
          {problem !== null && (
            <span role="alert" className="text-sm text-critical">
              {problem}
            </span>
          )}
        </div>
        <section className="flex flex-col gap-3 border-t border-line pt-4">
          <div className="flex items-center gap-3">
            <div className="flex-1">
              <h3 className="font-semibold text-primary">Vacances, fêtes et jours fériés</h3>
              <p className="text-sm text-muted">Automatiquement exclues du calcul des heures dues.</p>
            </div>
            <IconButton
              icon={Plus}
              variant="solid"
              title="Ajouter une période"
              onClick={() => setEditing('new')}
            />
          </div>
          {periods.length === 0 ? (
            <EmptyState
              title="Aucune période déclarée"
              description="Ajoutez les vacances scolaires, fêtes et jours fériés."
            />
          ) : (
            <ul className="divide-y divide-line rounded-lg border border-line">
              {periods.map((period) => (
                <li key={period.id} className="flex items-center gap-3 px-4 py-2">
                  <div className="min-w-0 flex-1">
                    <div className="truncate text-sm font-medium text-primary">{period.label}</div>
                    <div className="text-xs text-muted">{`Du ${frenchDate(period.start_date)} au ${frenchDate(period.end_date)}`}</div>
                  </div>
                  <IconButton icon={Pencil} size="sm" title="Modifier" onClick={() => setEditing(period)} />
                  <IconButton
                    icon={Trash2}
                    size="sm"
                    variant="danger"
                    title="Supprimer"
                    onClick={() => void change(() => commandClient.deleteNonTeachingPeriod(period.id))}
                  />
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>
      {editing !== null && (
        <PeriodDialog period={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />
      )}
    </Modal>
  );
}
