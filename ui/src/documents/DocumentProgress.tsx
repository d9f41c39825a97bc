import { FileText } from 'lucide-react';

import { pdfProgress } from './pdf/pdfProgress';

/** "Page 12 / 36" while a long PDF (or a document to print) is drawn, with a bar of the pages done. */
export function DocumentProgress() {
  const drawing = pdfProgress((s) => s.drawing);
  if (drawing === null) return null;
  const { page, pages, label } = drawing;
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuemin={1}
      aria-valuemax={pages}
      aria-valuenow={page}
      aria-valuetext={`Page ${page} / ${pages}`}
      className="flex flex-col gap-2 rounded-lg border border-l-4 border-line border-l-accent bg-surface-1 px-4 py-3 shadow-lg"
    >
      <div className="flex items-center gap-3">
        <FileText size={16} className="shrink-0 text-accent" aria-hidden="true" />
        <p className="min-w-0 flex-1 text-sm text-primary">{label}</p>
        <span className="text-sm font-semibold text-primary tabular-nums">{`Page ${page} / ${pages}`}</span>
      </div>
      <div className="h-1.5 overflow-hidden rounded-full bg-surface-2">
        <div className="h-full rounded-full bg-accent" style={{ width: `${(100 * page) / pages}%` }} />
      </div>
    </div>
  );
}
