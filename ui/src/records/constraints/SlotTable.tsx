import type { TimeGrid, TimeSlot } from '../../lib/documentTypes';

interface SlotTableProps {
  title: string;
  grid: TimeGrid;
  slots: readonly TimeSlot[];
  /** The new list: a click adds the cell at the end or takes it out. */
  onChange: (slots: TimeSlot[]) => void;
}

/** The days across, one row per teaching period; a ticked cell is red. */
export function SlotTable({ title, grid, slots, onChange }: SlotTableProps) {
  const on = (day: number, period: number) => slots.some((slot) => slot.day === day && slot.period === period);
  const toggle = (day: number, period: number) =>
    onChange(
      on(day, period)
        ? slots.filter((slot) => slot.day !== day || slot.period !== period)
        : [...slots, { day, period }],
    );
  return (
    <div>
      <p className="mb-2 text-sm font-medium text-secondary">{title}</p>
      <table className="w-full border-collapse text-sm">
        <thead>
          <tr>
            <th />
            {grid.days.map((day, index) => (
              <th key={index} className="px-1 py-1 text-xs font-medium text-secondary">
                {day}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {grid.periods.map((period, periodIndex) =>
            period.is_break ? null : (
              <tr key={periodIndex}>
                <th className="py-0.5 pr-2 text-left text-xs font-medium whitespace-nowrap text-secondary">
                  {period.label}
                </th>
                {grid.days.map((day, dayIndex) => {
                  const ticked = on(dayIndex, periodIndex);
                  return (
                    <td key={dayIndex} className="p-0.5">
                      <button
                        type="button"
                        aria-pressed={ticked}
                        aria-label={`${day} ${period.label}`}
                        onClick={() => toggle(dayIndex, periodIndex)}
                        className={`h-6 w-full rounded border ${ticked ? 'border-critical bg-critical' : 'border-line bg-surface-2 hover:border-critical'}`}
                      />
                    </td>
                  );
                })}
              </tr>
            ),
          )}
        </tbody>
      </table>
    </div>
  );
}
