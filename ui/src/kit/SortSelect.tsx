import { SelectField } from './SelectField';
import { sortOptions, type SortValue } from './listTools';

export function SortSelect({ value, onChange }: { value: SortValue; onChange: (value: SortValue) => void }) {
  return (
    <div className="w-48 shrink-0">
      <SelectField
        label="Trier par"
        value={value}
        onChange={(chosen) => onChange(chosen as SortValue)}
        options={[...sortOptions]}
      />
    </div>
  );
}
