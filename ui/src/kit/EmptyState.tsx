import type { LucideIcon } from 'lucide-react';

interface EmptyStateProps {
  icon?: LucideIcon;
  title?: string;
  description?: string;
}

export function EmptyState({ icon: Icon, title, description }: EmptyStateProps) {
  return (
    <div className="flex flex-col items-center gap-3 py-16 text-center">
      {Icon && <Icon size={40} className="text-muted" aria-hidden="true" />}
      {title !== undefined && <p className="font-semibold text-primary">{title}</p>}
      {description !== undefined && <p className="max-w-sm text-sm text-secondary">{description}</p>}
    </div>
  );
}
