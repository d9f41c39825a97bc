import type { ReactNode } from 'react';

export type BadgeVariant = 'accent' | 'critical' | 'warning' | 'good' | 'neutral';

const variants: Record<BadgeVariant, string> = {
  accent: 'bg-accent text-white',
  critical: 'bg-critical text-white',
  warning: 'bg-warning-bg text-warning',
  good: 'bg-good text-white',
  neutral: 'border border-line bg-surface-2 text-secondary',
};

export function Badge({ children, variant = 'accent' }: { children: ReactNode; variant?: BadgeVariant }) {
  return (
    <span
      className={`inline-flex items-center rounded-full px-2.5 py-0.5 text-xs font-semibold ${variants[variant]}`}
    >
      {children}
    </span>
  );
}
