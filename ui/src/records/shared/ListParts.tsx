import { Plus, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { Pagination } from '../../kit/Pagination';

/**
 * A record list's header buttons: what the page puts first (view choices, CSV import and
 * export), then the add button.
 */
export function ListActions({
  children,
  addLabel,
  onAdd,
  addDisabled = false,
}: {
  children?: ReactNode;
  addLabel: string;
  onAdd: () => void;
  addDisabled?: boolean;
}) {
  return (
    <div className="flex flex-wrap items-center justify-end gap-2">
      {children}
      <Button size="sm" disabled={addDisabled} onClick={onAdd}>
        <Plus size={16} aria-hidden="true" />
        {addLabel}
      </Button>
    </div>
  );
}

/** The icon buttons that switch a list between its views; the chosen one is solid. */
export function ViewChoice<View extends string>({
  views,
  value,
  onChange,
}: {
  views: readonly { view: View; icon: LucideIcon; title: string }[];
  value: View;
  onChange: (view: View) => void;
}) {
  return views.map(({ view, icon, title }) => (
    <IconButton
      key={view}
      icon={icon}
      size="sm"
      title={title}
      variant={value === view ? 'solid' : 'ghost'}
      onClick={() => onChange(view)}
    />
  ));
}

/** "Aucun résultat" under a list's toolbar, when the search or the filters keep nothing. */
export function NoMatch({ text }: { text: string }) {
  return <EmptyState title="Aucun résultat" description={text} />;
}

/** One page of a record list's rows, with the page choice below them. */
export function PagedRows({
  shown,
  onPageChange,
  children,
}: {
  shown: { page: number; totalPages: number };
  onPageChange: (page: number) => void;
  children: ReactNode;
}) {
  return (
    <>
      <ul className="divide-y divide-line">{children}</ul>
      <Pagination currentPage={shown.page} totalPages={shown.totalPages} onPageChange={onPageChange} />
    </>
  );
}
