import { EmptyState } from '../../kit/EmptyState';
import type { HoursReportRow } from '../../lib/followUp/followUpReport';
import { frenchHours } from '../../lib/frenchFigures';

interface HoursTableProps {
  heading: string;
  rows: HoursReportRow[];
  total: HoursReportRow;
}

const rate = (value: number | null) => (value === null ? '—' : `${value}%`);

function Cells({ row }: { row: HoursReportRow }) {
  return (
    <>
      <td className="px-3 py-2 text-left">{row.label}</td>
      {[
        row.dueHours,
        row.realizedHours,
        row.lostHours,
        row.madeUpHours,
        row.cancelledHours,
        row.pendingValidationHours,
        row.upcomingHours,
      ].map((hours, column) => (
        <td key={column} className="px-3 py-2">
          {frenchHours(hours)}
        </td>
      ))}
      <td className="px-3 py-2">{rate(row.realizationRate)}</td>
      <td className="px-3 py-2">{rate(row.lossRate)}</td>
    </>
  );
}

/** Report rows under their grouping's heading, with the total below. */
export function HoursTable({ heading, rows, total }: HoursTableProps) {
  if (rows.length === 0)
    return <EmptyState title="Aucune donnée" description="Rien à analyser pour cette période." />;
  const headings = [
    heading,
    'Dues',
    'Réalisées',
    'Perdues',
    'Rattrapées',
    'Annulées',
    'En attente',
    'À venir',
    'Taux réal.',
    'Taux perte',
  ];
  return (
    <div className="overflow-x-auto rounded-lg border border-line">
      <table className="w-full text-right text-sm text-primary">
        <thead className="bg-surface-2 text-xs text-secondary">
          <tr>
            {headings.map((text, column) => (
              <th key={text} className={`px-3 py-2 font-semibold ${column === 0 ? 'text-left' : ''}`}>
                {text}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="divide-y divide-line">
          {rows.map((row) => (
            <tr key={row.key}>
              <Cells row={row} />
            </tr>
          ))}
        </tbody>
        <tfoot className="border-t border-line bg-surface-2 font-semibold">
          <tr>
            <Cells row={total} />
          </tr>
        </tfoot>
      </table>
    </div>
  );
}
