import type { ReactNode } from 'react';

import { PageSizeSelect } from '../../kit/PageSizeSelect';
import { SearchField } from '../../kit/SearchField';
import { SortSelect } from '../../kit/SortSelect';
import type { ListControls } from '../../kit/useListControls';

interface ListToolbarProps {
  controls: ListControls;
  placeholder: string;
  /** The page-size choice; lists that show everything leave it out. */
  paged?: boolean;
  children?: ReactNode;
}

/** Search, "Trier par" and "Afficher" above a record list. */
export function ListToolbar({ controls, placeholder, paged = true, children }: ListToolbarProps) {
  return (
    <div className="flex flex-wrap items-end gap-3 border-b border-line px-5 py-4">
      <div className="flex min-w-72 flex-1 flex-col">
        <span className="mb-1.5 block text-sm font-medium text-secondary">Recherche</span>
        <SearchField value={controls.search} onChange={controls.setSearch} placeholder={placeholder} />
      </div>
      {children}
      <SortSelect value={controls.sort} onChange={controls.setSort} />
      {paged && <PageSizeSelect value={controls.pageSize} onChange={controls.setPageSize} />}
    </div>
  );
}
