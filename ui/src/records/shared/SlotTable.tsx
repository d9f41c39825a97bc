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
      {/* A grid rather than a table: every day gets the same width, whatever its name's length. */}
      <div
        role="table"
        aria-label={title}
        className="grid items-center gap-1 text-sm"
        style={{ gridTemplateColumns: `max-content repeat(${grid.days.length}, minmax(0, 1fr))` }}
      >
        <div role="row" className="contents">
          <span role="columnheader" />
          {grid.days.map((day, index) => (
            <span
              key={index}
              role="columnheader"
              className="truncate px-1 py-1 text-center text-xs font-medium text-secondary"
            >
              {day}
            </span>
          ))}
        </div>
        {grid.periods.map((period, periodIndex) =>
          period.is_break ? null : (
            <div key={periodIndex} role="row" className="contents">
              <span
                role="rowheader"
                className="pr-2 text-left text-xs font-medium whitespace-nowrap text-secondary"
              >
                {period.label}
              </span>
              {grid.days.map((day, dayIndex) => {
                const isOn = on(dayIndex, periodIndex);
                return (
                  <span key={dayIndex} role="cell">
                    <button
                      type="button"
                      aria-pressed={isOn}
                      aria-label={`${day} ${period.label}`}
                      onClick={() => toggle(dayIndex, periodIndex)}
                      className={`block h-6 w-full rounded border ${isOn ? ticked : free}`}
                    />
                  </span>
                );
              })}
            </div>
          ),
        )}
      </div>
    </div>
  );
}
