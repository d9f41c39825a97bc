import { Button } from '../kit/Button';

export const pageSize = 20;

export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

/** The lists of this page show 20 rows; the pager hides itself when one page is enough. */
export function Pager({
  total,
  page,
  onPage,
}: {
  total: number;
  page: number;
  onPage: (page: number) => void;
}) {
  const pages = pageCount(total);
  if (pages <= 1) return null;
  return (
    <div className="flex items-center justify-between gap-3 border-t border-line px-5 py-3 text-sm text-secondary">
      <span>{`${total} au total`}</span>
      <div className="flex items-center gap-2">
        <Button variant="secondary" size="sm" disabled={page === 0} onClick={() => onPage(page - 1)}>
          Précédent
        </Button>
        <span>{`Page ${page + 1} / ${pages}`}</span>
        <Button variant="secondary" size="sm" disabled={page >= pages - 1} onClick={() => onPage(page + 1)}>
          Suivant
        </Button>
      </div>
    </div>
  );
}
