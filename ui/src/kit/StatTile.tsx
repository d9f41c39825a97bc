import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { IconChip } from './IconChip';

interface StatTileProps {
  label: string;
  value: ReactNode;
  icon: LucideIcon;
  accent?: string;
}

export function StatTile({ label, value, icon, accent }: StatTileProps) {
  return (
    <div className="flex items-center gap-4 rounded-2xl border border-line bg-surface-1 p-4">
      <IconChip icon={icon} accent={accent} size={40} iconSize={20} rounded="rounded-xl" />
      <div className="min-w-0">
        <div className="text-2xl font-bold text-primary">{value}</div>
        <div className="text-sm text-muted">{label}</div>
      </div>
    </div>
  );
}
