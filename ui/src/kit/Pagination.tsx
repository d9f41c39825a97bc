import { ChevronLeft, ChevronRight } from 'lucide-react';

import { IconButton } from './IconButton';

interface PaginationProps {
  currentPage: number;
  totalPages: number;
  onPageChange: (page: number) => void;
}

/** The bar under a paged list; nothing while everything fits on one page. */
export function Pagination({ currentPage, totalPages, onPageChange }: PaginationProps) {
  if (totalPages <= 1) return null;
  return (
    <nav
      aria-label="Pagination"
      className="flex items-center justify-between gap-3 border-t border-line px-5 py-3 text-sm text-secondary"
    >
      <span>{`Page ${currentPage} / ${totalPages}`}</span>
      <div className="flex items-center gap-1">
        <IconButton
          icon={ChevronLeft}
          size="sm"
          title="Page précédente"
          disabled={currentPage <= 1}
          onClick={() => onPageChange(currentPage - 1)}
        />
        <IconButton
          icon={ChevronRight}
          size="sm"
          title="Page suivante"
          disabled={currentPage >= totalPages}
          onClick={() => onPageChange(currentPage + 1)}
        />
      </div>
    </nav>
  );
}
