import { useState } from 'react';

import type { PageSize, SortValue } from './listTools';

/**
 * The view state of a record list: search text, order, page size and page. A new search or page
 * size goes back to page 1; the order keeps the page.
 */
export function useListControls(initialSize: PageSize = 10) {
  const [search, setSearchText] = useState('');
  const [sort, setSort] = useState<SortValue>('name-asc');
  const [pageSize, setPageSizeValue] = useState<PageSize>(initialSize);
  const [page, setPage] = useState(1);
  return {
    search,
    setSearch: (text: string) => {
      setSearchText(text);
      setPage(1);
    },
    sort,
    setSort,
    pageSize,
    setPageSize: (size: PageSize) => {
      setPageSizeValue(size);
      setPage(1);
    },
    page,
    setPage,
  };
}

export type ListControls = ReturnType<typeof useListControls>;
