import { CalendarDays, CircleCheck, TriangleAlert } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { DashboardFigures } from './dashboardFigures';
import { ActionLink, type Navigate, ProgressBar } from './dashboardPieces';

/** "Emploi du temps": the last generation's placed share, or an invitation to generate. */
export function TimetableCard({ figures, onNavigate }: { figures: DashboardFigures; onNavigate: Navigate }) {
  const generation = figures.generation;
  return (
    <Card
      title="Emploi du temps"
      icon={CalendarDays}
      accent="#2a78d6"
      outerClassName="flex flex-col lg:col-span-2"
      className="flex flex-1 flex-col justify-center gap-4 p-5"
    >
      {generation ? (
        <>
          <div className="flex flex-wrap items-center gap-4">
            {generation.unplaced === 0 ? (
              <CircleCheck size={22} className="shrink-0 text-good" aria-hidden="true" />
            ) : (
              <TriangleAlert size={22} className="shrink-0 text-warning" aria-hidden="true" />
            )}
            <div className="min-w-0 flex-1" data-testid="timetable-summary">
              <p className="font-bold text-primary">{`${generation.placedPercent}% des activités placées`}</p>
              <p className="text-sm text-muted">
                {`${generation.unplaced} non placée(s) · ${generation.softViolations} violation(s) souple(s)`}
              </p>
            </div>
            <ActionLink onClick={() => onNavigate('timetable')}>Voir</ActionLink>
          </div>
          <ProgressBar percent={generation.placedPercent} colour="#2a78d6" />
        </>
      ) : (
        <div className="flex flex-wrap items-center gap-4">
          <p className="min-w-0 flex-1 text-sm text-muted">Aucun emploi du temps généré pour le moment.</p>
          <ActionLink onClick={() => onNavigate('timetable')}>Générer maintenant</ActionLink>
        </div>
      )}
    </Card>
  );
}
