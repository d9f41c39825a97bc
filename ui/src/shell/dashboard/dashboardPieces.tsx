import { ArrowRight } from 'lucide-react';
import type { ReactNode } from 'react';

import type { PageKey } from '../navigation';
import { progressFill } from './dashboardFigures';

export type Navigate = (page: PageKey) => void;

/** A link of the page: its text and an arrow, in the accent colour. */
export function ActionLink({ children, onClick }: { children: ReactNode; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="inline-flex shrink-0 items-center gap-1 text-sm font-medium text-accent hover:underline"
    >
      {children}
      <ArrowRight size={14} aria-hidden="true" />
    </button>
  );
}

/** A full-width bar filled to a percentage kept between 0 and 100. */
export function ProgressBar({ percent, colour }: { percent: number; colour: string }) {
  return (
    <div className="h-2 w-full overflow-hidden rounded-full bg-surface-2">
      <div
        className="h-full rounded-full"
        style={{ width: `${progressFill(percent)}%`, backgroundColor: colour }}
      />
    </div>
  );
}

export function BoxedFigure({ value, label, colour }: { value: string; label: string; colour: string }) {
  return (
    <div className="min-w-0 flex-1 rounded-xl border border-line px-1.5 py-3 text-center">
      <div className={`text-xl font-bold ${colour}`}>{value}</div>
      <div className="truncate text-xs text-muted" title={label}>
        {label}
      </div>
    </div>
  );
}
