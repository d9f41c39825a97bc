import { TextField } from '../../kit/TextField';
import type { RangeChoice, RangeKind } from './reportRange';
import { Segmented } from '../Segmented';

interface RangeChooserProps {
  range: RangeChoice;
  onChange: (range: RangeChoice) => void;
  /** The ranges offered, with their labels, in order. */
  kinds: { value: RangeKind; label: string }[];
}

/** The choice of a report's range, with the month or the two dates it needs. */
export function RangeChooser({ range, onChange, kinds }: RangeChooserProps) {
  const set = (change: Partial<RangeChoice>) => onChange({ ...range, ...change });
  return (
    <>
      <Segmented<RangeKind>
        label="Période"
        value={range.kind}
        onChange={(kind) => set({ kind })}
        options={kinds}
      />
      {range.kind === 'month' && (
        <TextField label="Mois" type="month" value={range.month} onChange={(month) => set({ month })} />
      )}
      {range.kind === 'custom' && (
        <>
          <TextField label="Du" type="date" value={range.from} onChange={(from) => set({ from })} />
          <TextField label="Au" type="date" value={range.to} onChange={(to) => set({ to })} />
        </>
      )}
    </>
  );
}
