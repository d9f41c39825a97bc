import { Pencil, Plus, SunMoon, Trash2 } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import type { Vacation } from '../../lib/documentTypes';
import { deleteFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { VacationDialog } from './VacationDialog';
import { vacationSummary } from './vacationTexts';

/** "Vacations": the morning and afternoon cohorts of a school that shares its rooms. */
export function VacationsCard() {
  const { project } = useProject();
  const [editing, setEditing] = useState<Vacation | 'new' | null>(null);
  const setsOnVacation = useMemo(() => {
    const counts = new Map<string, number>();
    for (const set of project.student_sets) {
      if (set.vacation_id !== null) counts.set(set.vacation_id, (counts.get(set.vacation_id) ?? 0) + 1);
    }
    return counts;
  }, [project]);

  return (
    <Card
      title="Vacations"
      icon={SunMoon}
      accent="#2a78d6"
      action={
        <Button size="sm" variant="secondary" onClick={() => setEditing('new')}>
          <Plus size={16} aria-hidden="true" />
          Ajouter
        </Button>
      }
    >
      <p className="px-5 pt-4 text-sm text-secondary">
        Pour un établissement en double vacation (cohortes du matin et de l'après-midi partageant les mêmes
        salles), définissez ici les créneaux autorisés pour chaque vacation, puis assignez chaque classe à la
        sienne depuis sa fiche. Les enseignants ne sont pas liés à une vacation — leurs disponibilités restent
        réglées individuellement.
      </p>
      {project.vacations.length === 0 ? (
        <EmptyState
          title="Aucune vacation définie"
          description="Ajoutez-en une si votre établissement fonctionne en rotation matin/après-midi."
        />
      ) : (
        <ul className="mt-3 divide-y divide-line border-t border-line">
          {project.vacations.map((vacation) => (
            <li key={vacation.id} className="flex items-center gap-3 px-5 py-3">
              <div className="min-w-0 flex-1">
                <p className="font-medium text-primary">{vacation.name}</p>
                <p className="text-xs text-muted">
                  {vacationSummary(vacation.allowed_slots.length, setsOnVacation.get(vacation.id) ?? 0)}
                </p>
              </div>
              <IconButton icon={Pencil} size="sm" title="Modifier" onClick={() => setEditing(vacation)} />
              <IconButton
                icon={Trash2}
                size="sm"
                variant="danger"
                title="Supprimer"
                onClick={() => void send(() => commandClient.deleteVacation(vacation.id), deleteFailed)}
              />
            </li>
          ))}
        </ul>
      )}
      {editing !== null && (
        <VacationDialog
          vacation={editing === 'new' ? null : editing}
          grid={project.time_grid}
          onClose={() => setEditing(null)}
        />
      )}
    </Card>
  );
}
