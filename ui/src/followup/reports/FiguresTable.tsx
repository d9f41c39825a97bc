import type { ReactNode } from 'react';

interface FiguresTableProps {
  headings: readonly string[];
  label?: string;
  /** The body's rows (`<tr>`), one a line of figures. */
  rows: ReactNode;
  /** The cells of the total's row, under the body. */
  total: ReactNode;
}

/** A table of hours: the first column names the line, the others right-aligned figures, the total last. */
export function FiguresTable({ headings, label, rows, total }: FiguresTableProps) {
  return (
    <div className="overflow-x-auto rounded-lg border border-line">
      <table className="w-full text-right text-sm text-primary" aria-label={label}>
        <thead className="bg-surface-2 text-xs text-secondary">
          <tr>
            {headings.map((text, column) => (
              <th key={text} className={`px-3 py-2 font-semibold ${column === 0 ? 'text-left' : ''}`}>
                {text}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="divide-y divide-line">{rows}</tbody>
        <tfoot className="border-t border-line bg-surface-2 font-semibold">
          <tr>{total}</tr>
        </tfoot>
      </table>
    </div>
  );
}
