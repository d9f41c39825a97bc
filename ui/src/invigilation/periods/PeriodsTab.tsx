import { CalendarRange } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { EvaluationPeriod } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import type { TabProps } from '../InvigilationPage';
import { NameDialog } from '../NameDialog';
import { SessionsCard } from './SessionsCard';
import { sendChange } from '../sendCommand';
import { RowActions } from '../RowActions';

type PeriodEdit = { period: EvaluationPeriod | null } | null;

/** "Périodes & séances": the evaluation periods, then the chosen period's sessions. */
export function PeriodsTab({ project, periodId, onChoosePeriod }: TabProps) {
  const [editing, setEditing] = useState<PeriodEdit>(null);
  const chosen = project.evaluation_periods.find((period) => period.id === periodId) ?? null;

  const save = async (name: string, notes: string) => {
    const period = editing?.period ?? null;
    if (period === null) {
      if (!(await sendChange(() => commandClient.addEvaluationPeriod(name, notes)))) return;
      const periods = projectStore.getState().institution?.evaluation_periods ?? [];
      onChoosePeriod(periods.at(-1)?.id ?? null);
    } else if (!(await sendChange(() => commandClient.updateEvaluationPeriod(period.id, name, notes)))) {
      return;
    }
    setEditing(null);
  };
  const remove = async (period: EvaluationPeriod) => {
    const question = `Supprimer la période "${period.name}" et toutes ses séances ?`;
    if (await confirmBox(question, { confirmLabel: 'Supprimer', danger: true }))
      void sendChange(() => commandClient.deleteEvaluationPeriod(period.id));
  };

  return (
    <div className="flex flex-col gap-5">
      <Card
        title="Périodes d'évaluation"
        icon={CalendarRange}
        action={<Button onClick={() => setEditing({ period: null })}>Nouvelle période</Button>}
      >
        {project.evaluation_periods.length === 0 ? (
          <EmptyState
            title="Aucune période"
            description="Créez une période (ex. « Devoir 1 — Semestre 1 ») pour y ajouter des séances."
          />
        ) : (
          <ul className="divide-y divide-line">
            {project.evaluation_periods.map((period) => (
              <li
                key={period.id}
                onClick={() => onChoosePeriod(period.id)}
                aria-current={period.id === periodId}
                className={`flex cursor-pointer items-center gap-3 px-5 py-3 ${
                  period.id === periodId ? 'bg-accent/10' : 'hover:bg-surface-2'
                }`}
              >
                <div className="min-w-0 flex-1">
                  <div className="font-medium text-primary">{period.name}</div>
                  {period.notes !== '' && <div className="text-sm text-muted">{period.notes}</div>}
                </div>
                {/* The row buttons act on their period without choosing it. */}
                <div className="flex gap-1" onClick={(event) => event.stopPropagation()}>
                  <RowActions onEdit={() => setEditing({ period })} onDelete={() => remove(period)} />
                </div>
              </li>
            ))}
          </ul>
        )}
      </Card>
      {chosen && <SessionsCard project={project} period={chosen} />}
      {editing && (
        <NameDialog
          title={editing.period ? 'Modifier la période' : 'Nouvelle période'}
          initialName={editing.period?.name ?? ''}
          placeholder="ex. Devoir 1 — Semestre 1"
          notes={{ label: 'Notes (optionnel)', initial: editing.period?.notes ?? '' }}
          onSave={save}
          onClose={() => setEditing(null)}
        />
      )}
    </div>
  );
}
