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
  action?: ReactNode;
}

export function Card({
  children,
  className = '',
  outerClassName = '',
  title,
  icon,
  accent,
  action,
}: CardProps) {
  return (
    <section
      className={`overflow-hidden rounded-2xl border border-line bg-surface-1 shadow-sm ${outerClassName}`}
    >
      {title !== undefined && (
        <header className="flex items-center gap-3 border-b border-line px-5 py-4">
          {icon && <IconChip icon={icon} accent={accent} size={32} iconSize={16} />}
          <h2 className="min-w-0 flex-1 truncate font-semibold text-primary">{title}</h2>
          {action}
        </header>
      )}
      <div className={className}>{children}</div>
    </section>
  );
}
