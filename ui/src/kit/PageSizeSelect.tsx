import { SelectField } from './SelectField';
import { pageSizeOptions, type PageSize } from './listTools';

export function PageSizeSelect({
  value,
  onChange,
}: {
  value: PageSize;
  onChange: (value: PageSize) => void;
}) {
  return (
    <div className="w-36 shrink-0">
      <SelectField
        label="Afficher"
        value={String(value)}
        onChange={(chosen) => onChange(chosen === 'all' ? 'all' : Number(chosen))}
        options={[...pageSizeOptions]}
      />
    </div>
  );
}
