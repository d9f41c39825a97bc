import { CalendarClock } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { DashboardFigures } from './dashboardFigures';
import { ActionLink, type Navigate } from './dashboardPieces';

function TodayFigure({ value, label, dot }: { value: number; label: string; dot?: string }) {
  return (
    <div className="min-w-16 text-center">
      <div className="text-2xl font-bold text-primary">{value}</div>
      <div className="flex items-center justify-center gap-1 text-xs text-muted">
        {dot && <span className={`h-2 w-2 rounded-full ${dot}`} aria-hidden="true" />}
        {label}
      </div>
    </div>
  );
}

/** Today's date, its sessions and their statuses. */
export function TodayCard({ figures, onNavigate }: { figures: DashboardFigures; onNavigate: Navigate }) {
  const { today } = figures;
  return (
    <Card className="flex flex-wrap items-center gap-6 p-5">
      <span
        className="inline-flex h-12 w-12 items-center justify-center rounded-xl"
        style={{ color: '#0ea5e9', backgroundColor: '#0ea5e91a' }}
      >
        <CalendarClock size={22} aria-hidden="true" />
      </span>
      <div className="min-w-0 flex-1 basis-52">
        <div className="text-xs font-semibold tracking-wide text-muted uppercase">Aujourd'hui</div>
        <div className="text-lg font-semibold text-primary" data-testid="today-date">
          {today.label}
        </div>
      </div>
      <div className="grid grid-cols-4 gap-4 sm:gap-6" data-testid="today-figures">
        <TodayFigure value={today.sessions} label="Cours prévus" />
        <TodayFigure value={today.absent} label="Absences" dot="bg-critical" />
        <TodayFigure value={today.madeUp} label="Rattrapages" dot="bg-good" />
        <TodayFigure value={today.cancelled} label="Annulés" dot="bg-warning" />
      </div>
      <ActionLink onClick={() => onNavigate('attendance')}>Gérer la journée</ActionLink>
    </Card>
  );
}
