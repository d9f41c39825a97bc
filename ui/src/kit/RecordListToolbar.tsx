import { ChevronLeft, ChevronRight } from 'lucide-react';

import { IconButton } from './IconButton';
import { pageSizeOptions, sortOptions, type PageSize, type SortValue } from './recordList';
import { SelectField } from './SelectField';

export function SortSelect({ value, onChange }: { value: SortValue; onChange: (value: SortValue) => void }) {
  return (
    <div className="w-48">
      <SelectField
        label="Trier par"
        value={value}
        options={sortOptions}
        onChange={(v) => onChange(v as SortValue)}
      />
    </div>
  );
}

export function PageSizeSelect({
  value,
  onChange,
}: {
  value: PageSize;
  onChange: (value: PageSize) => void;
}) {
  return (
    <div className="w-36">
      <SelectField
        label="Afficher"
        value={String(value)}
        options={pageSizeOptions}
        onChange={(v) => onChange(v === 'all' ? 'all' : Number(v))}
      />
    </div>
  );
}

interface PaginationProps {
  currentPage: number;
  totalPages: number;
  onPageChange: (page: number) => void;
}

export function Pagination({ currentPage, totalPages, onPageChange }: PaginationProps) {
  if (totalPages <= 1) return null;
  return (
    <div className="flex items-center justify-between gap-3 border-t border-line px-4 py-2 text-sm text-muted">
      <span>{`Page ${currentPage} / ${totalPages}`}</span>
      <div className="flex gap-1">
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
    </div>
  );
}
