import type { LucideIcon } from 'lucide-react';

import { EmptyState } from '../kit/EmptyState';

/** The place of a page that is not built yet: its title, nothing that pretends to work. */
export function EmptyPage({ title, icon }: { title: string; icon: LucideIcon }) {
  return <EmptyState icon={icon} title={title} />;
}
