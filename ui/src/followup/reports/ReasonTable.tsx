import type { ReasonRow } from '../../lib/followUp/followUpReport';
import { frenchHours } from '../../lib/frenchFigures';
import { reasonLabels } from '../texts';
import { FiguresTable } from './FiguresTable';

const columns = ['Motif', 'Déclarations', 'Perdues', 'Rattrapées', 'Annulées', 'En attente', 'Heures'];

function Cells({ label, row }: { label: string; row: Omit<ReasonRow, 'reason'> }) {
  return (
    <>
      <td className="px-3 py-2 text-left">{label}</td>
      <td className="px-3 py-2">{row.count}</td>
      {[row.lostHours, row.madeUpHours, row.cancelledHours, row.pendingValidationHours, row.hours].map(
        (hours, column) => (
          <td key={column} className="px-3 py-2">
            {frenchHours(hours)}
          </td>
        ),
      )}
    </>
  );
}

/**
 * The declarations of the report's range and classes by reason, with their total: its columns
 * add up to the same columns of the hours table above.
 */
export function ReasonTable({ rows }: { rows: readonly ReasonRow[] }) {
  const total = rows.reduce(
    (sum, row) => ({
      count: sum.count + row.count,
      hours: sum.hours + row.hours,
      lostHours: sum.lostHours + row.lostHours,
      madeUpHours: sum.madeUpHours + row.madeUpHours,
      cancelledHours: sum.cancelledHours + row.cancelledHours,
      pendingValidationHours: sum.pendingValidationHours + row.pendingValidationHours,
    }),
    { count: 0, hours: 0, lostHours: 0, madeUpHours: 0, cancelledHours: 0, pendingValidationHours: 0 },
  );
  return (
    <section className="flex flex-col gap-2">
      <h3 className="font-semibold text-primary">Répartition par motif</h3>
      <FiguresTable
        headings={columns}
        label="Répartition par motif"
        rows={rows.map((row) => (
          <tr key={row.reason}>
            <Cells label={row.reason === 'none' ? 'Sans motif' : reasonLabels[row.reason]} row={row} />
          </tr>
        ))}
        total={<Cells label="Total" row={total} />}
      />
    </section>
  );
}
