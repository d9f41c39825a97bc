import type { TimeGrid, TimeSlot } from '../../lib/documentTypes';

interface SlotTableProps {
  title: string;
  help?: string;
  /** Ticked cells: red for slots taken away, the accent for slots allowed. */
  tint?: 'critical' | 'accent';
  grid: TimeGrid;
  slots: readonly TimeSlot[];
  /** The new list: a click adds the cell at the end or takes it out. */
  onChange: (slots: TimeSlot[]) => void;
}

/** The days across, one row per teaching period (breaks are not offered); a click ticks or unticks a cell. */
export function SlotTable({ title, help, tint = 'critical', grid, slots, onChange }: SlotTableProps) {
  const ticked = tint === 'critical' ? 'border-critical bg-critical' : 'border-accent bg-accent';
  const free =
    tint === 'critical'
      ? 'border-line bg-surface-2 hover:border-critical'
      : 'border-line bg-surface-2 hover:border-accent';
  const on = (day: number, period: number) =>
    slots.some((slot) => slot.day === day && slot.period === period);
  const toggle = (day: number, period: number) =>
    onChange(
      on(day, period)
        ? slots.filter((slot) => slot.day !== day || slot.period !== period)
        : [...slots, { day, period }],
    );
  return (
    <div>
      <p className={`text-sm font-medium text-secondary ${help ? '' : 'mb-2'}`}>{title}</p>
      {help && <p className="mb-2 text-xs text-muted">{help}</p>}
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
                  const isOn = on(dayIndex, periodIndex);
                  return (
                    <td key={dayIndex} className="p-0.5">
                      <button
                        type="button"
                        aria-pressed={isOn}
                        aria-label={`${day} ${period.label}`}
                        onClick={() => toggle(dayIndex, periodIndex)}
                        className={`h-6 w-full rounded border ${isOn ? ticked : free}`}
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
