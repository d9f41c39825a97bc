import { Building2 } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { Institution } from '../../lib/documentTypes';
import { ActionLink, type Navigate } from './dashboardPieces';

/** "Établissement": the identity rows, "—" where a value is empty. */
export function SchoolCard({ project, onNavigate }: { project: Institution; onNavigate: Navigate }) {
  const rows: [string, string][] = [
    ['Directeur', project.info.director_name],
    ['Adresse', project.info.address],
    ['Téléphone', project.info.phone],
    ['Année scolaire', project.info.school_year],
  ];
  return (
    <Card title="Établissement" icon={Building2} className="space-y-2 p-5">
      {rows.map(([label, value]) => (
        <div key={label} className="flex items-center justify-between gap-3 text-sm">
          <span className="text-muted">{label}</span>
          <span className="max-w-[60%] truncate font-medium text-primary" title={value}>
            {value.trim() === '' ? '—' : value}
          </span>
        </div>
      ))}
      <div className="pt-2">
        <ActionLink onClick={() => onNavigate('settings')}>Modifier</ActionLink>
      </div>
    </Card>
  );
}
