import { Clock } from 'lucide-react';

import { Card } from '../../kit/Card';
import { frenchHours } from '../../lib/frenchFigures';
import type { DashboardFigures } from './dashboardFigures';
import { ActionLink, BoxedFigure, type Navigate, ProgressBar } from './dashboardPieces';

/** "Quantum horaire": the year's hours realised against those due. */
export function QuantumCard({ figures, onNavigate }: { figures: DashboardFigures; onNavigate: Navigate }) {
  const summary = figures.followUp;
  return (
    <Card
      title="Quantum horaire"
      icon={Clock}
      accent="#0ea5e9"
      // The whole row when no teacher declares hours and "Charge horaire" is not drawn beside it.
      outerClassName={figures.loads.declaredCount === 0 ? 'lg:col-span-3' : 'lg:col-span-2'}
      className="space-y-4 p-5"
    >
      {summary.configured ? (
        <>
          <div className="flex flex-wrap items-end justify-between gap-3">
            <div>
              <div
                className="text-3xl font-bold text-primary"
                data-testid="realisation-rate"
              >{`${Math.round(figures.rate)}%`}</div>
              <div className="text-xs text-muted">taux de réalisation à ce jour</div>
            </div>
            <div className="text-right text-sm text-muted" data-testid="quantum-hours">
              <div>{`${frenchHours(summary.realizedHours)} réalisées / ${frenchHours(summary.dueHours)} dues`}</div>
              <div className="text-xs">{`dont ${frenchHours(summary.upcomingHours)} à venir d'ici la fin de l'année`}</div>
            </div>
          </div>
          <ProgressBar percent={figures.rate} colour="#0ea5e9" />
          <div className="flex flex-wrap gap-3">
            <BoxedFigure
              value={frenchHours(summary.pendingAbsenceHours)}
              label="absences en attente"
              colour="text-warning"
            />
            <BoxedFigure
              value={frenchHours(summary.pendingValidationHours)}
              label="à valider"
              colour="text-critical"
            />
            <BoxedFigure value={String(summary.madeUpCount)} label="rattrapages" colour="text-good" />
          </div>
          <ActionLink onClick={() => onNavigate('attendance')}>Voir l'analyse détaillée</ActionLink>
        </>
      ) : (
        <p className="text-sm text-muted">
          Calendrier scolaire non configuré — définissez les dates de l'année pour activer le suivi.
        </p>
      )}
    </Card>
  );
}
