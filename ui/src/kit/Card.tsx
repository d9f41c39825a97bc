import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { IconChip } from './IconChip';

interface CardProps {
  children: ReactNode;
  className?: string;
  outerClassName?: string;
  title?: string;
  icon?: LucideIcon;
  accent?: string;
  /** Beside the title: a count, a badge. */
  meta?: ReactNode;
  action?: ReactNode;
}

export function Card({
  children,
  className = '',
  outerClassName = '',
  title,
  icon,
  accent,
  meta,
  action,
}: CardProps) {
  return (
    <section
      aria-label={title}
      className={`overflow-hidden rounded-2xl border border-line bg-surface-1 shadow-sm ${outerClassName}`}
    >
      {title !== undefined && (
        <header className="flex flex-wrap items-center gap-3 border-b border-line px-5 py-4">
          {icon && <IconChip icon={icon} accent={accent} size={32} iconSize={16} />}
          <div className="flex flex-1 items-baseline gap-3 whitespace-nowrap">
            <h2 className="font-semibold text-primary">{title}</h2>
            {meta !== undefined && <span className="shrink-0 text-sm text-muted">{meta}</span>}
          </div>
          {action}
        </header>
      )}
      <div className={className}>{children}</div>
    </section>
  );
}
