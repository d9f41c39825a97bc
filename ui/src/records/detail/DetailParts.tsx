import { ArrowLeft, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { StatTile } from '../../kit/StatTile';

export function BackLink({ label, onBack }: { label: string; onBack: () => void }) {
  return (
    <button type="button" onClick={onBack} className="inline-flex items-center gap-1 text-sm font-medium text-accent hover:underline">
      <ArrowLeft size={16} aria-hidden="true" />
      {` ${label}`}
    </button>
  );
}

export interface Figure {
  label: string;
  value: string;
  icon: LucideIcon;
  /** The value's colour, when it tells good from bad. */
  colour?: string;
}

export function Figures({ figures }: { figures: Figure[] }) {
  return (
    <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
      {figures.map((figure) => (
        <StatTile
          key={figure.label}
          label={figure.label}
          icon={figure.icon}
          accent="#4a3aa7"
          value={<span style={figure.colour ? { color: figure.colour } : undefined}>{figure.value}</span>}
        />
      ))}
    </div>
  );
}

export function DetailHeader({ title, badges, line, action }: { title: string; badges: ReactNode; line: string; action: ReactNode }) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-4">
      <div className="min-w-0">
        <div className="flex flex-wrap items-center gap-2">
          <h1 className="text-2xl font-semibold text-primary">{title}</h1>
          {badges}
        </div>
        <p className="mt-1 text-sm text-secondary">{line}</p>
      </div>
      {action}
    </div>
  );
}
