import { ChevronLeft, ChevronRight } from 'lucide-react';

import { IconButton } from '../kit/IconButton';

interface PageBarProps {
  page: number;
  pageCount: number;
  /** What follows "Page n / N", e.g. " — 30 enseignant(s)". */
  suffix?: string;
  onPage: (page: number) => void;
}

/** "Page n / N" with the previous and next buttons; hidden when everything fits on one page. */
export function PageBar({ page, pageCount, suffix = '', onPage }: PageBarProps) {
  if (pageCount <= 1) return null;
  return (
    <div className="flex items-center justify-end gap-2 text-sm text-secondary">
      <IconButton
        icon={ChevronLeft}
        size="sm"
        title="Page précédente"
        disabled={page === 0}
        onClick={() => onPage(page - 1)}
      />
      <span>{`Page ${page + 1} / ${pageCount}${suffix}`}</span>
      <IconButton
        icon={ChevronRight}
        size="sm"
        title="Page suivante"
        disabled={page + 1 >= pageCount}
        onClick={() => onPage(page + 1)}
      />
    </div>
  );
}

/** The entries of one page, and how many pages there are. */
export function pageOf<T>(entries: readonly T[], page: number, size: number) {
  const pageCount = Math.max(1, Math.ceil(entries.length / size));
  const shown = Math.min(page, pageCount - 1);
  return { entries: entries.slice(shown * size, shown * size + size), page: shown, pageCount };
}
