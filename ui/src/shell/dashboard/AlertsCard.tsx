import { BellRing, TriangleAlert } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { DashboardAlert } from './dashboardFigures';
import { ActionLink } from './dashboardPieces';

/** "Alertes": one line per alert with its action; nothing without alerts. */
export function AlertsCard({
  alerts,
  follow,
}: {
  alerts: DashboardAlert[];
  follow: (alert: DashboardAlert) => void;
}) {
  if (alerts.length === 0) return null;
  return (
    <Card title="Alertes" icon={BellRing} accent="#e34948" className="divide-y divide-line">
      {alerts.map((alert) => (
        <div key={alert.key} className="flex flex-wrap items-center gap-3 px-5 py-3" data-alert={alert.key}>
          <TriangleAlert size={18} className="shrink-0 text-critical" aria-hidden="true" />
          <p className="min-w-0 flex-1 basis-56 text-sm text-primary">{alert.message}</p>
          <ActionLink onClick={() => follow(alert)}>{alert.action}</ActionLink>
        </div>
      ))}
    </Card>
  );
}
