import { SelectField } from '../kit/SelectField';
import type { TabProps } from './tabProps';

/** The period choice the results tab and the board share with the page. */
export function PeriodSelect({ project, periodId, onChoosePeriod }: TabProps) {
  return (
    <div className="w-72">
      <SelectField
        label="Période"
        value={periodId}
        onChange={(value) => onChoosePeriod(String(value))}
        options={project.evaluation_periods.map((period) => ({ value: period.id, label: period.name }))}
        placeholder="Choisir une période"
      />
    </div>
  );
}
