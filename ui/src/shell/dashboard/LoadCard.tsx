import { Users } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { DashboardFigures } from './dashboardFigures';
import { ActionLink, BoxedFigure, type Navigate } from './dashboardPieces';

/** "Charge horaire": the declared teachers by load; nothing when none declares hours. */
export function LoadCard({ figures, onNavigate }: { figures: DashboardFigures; onNavigate: Navigate }) {
  const loads = figures.loads;
  if (loads.declaredCount === 0) return null;
  return (
    <Card title="Charge horaire" icon={Users} accent="#4a3aa7" className="space-y-4 p-5">
      <div className="flex gap-2">
        <BoxedFigure value={String(loads.overloaded.length)} label="surcharge" colour="text-critical" />
        <BoxedFigure value={String(loads.underloadedCount)} label="sous-charge" colour="text-warning" />
        <BoxedFigure value={String(loads.balancedCount)} label="équilibrés" colour="text-good" />
      </div>
      <ActionLink onClick={() => onNavigate('teachers')}>Voir le détail</ActionLink>
    </Card>
  );
}
