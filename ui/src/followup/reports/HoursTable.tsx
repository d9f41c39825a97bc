import { EmptyState } from '../../kit/EmptyState';
import type { HoursReportRow } from '../../lib/followUp/followUpReport';
import { frenchHours } from '../../lib/frenchFigures';
import { FiguresTable } from './FiguresTable';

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
    <FiguresTable
      headings={headings}
      rows={rows.map((row) => (
        <tr key={row.key}>
          <Cells row={row} />
        </tr>
      ))}
      total={<Cells row={total} />}
    />
  );
}
