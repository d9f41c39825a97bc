import { CheckboxField } from '../../kit/CheckboxField';
import type { Lookups } from '../shared/lookups';
import { expandTargets, type TargetEntry } from './constraintForm';

interface TargetsFieldProps {
  entries: TargetEntry[];
  ticked: string[];
  lookups: Lookups;
  onChange: (ticked: string[]) => void;
}

/** "Cible(s)": one constraint per target; a level entry stands for its classes. */
export function TargetsField({ entries, ticked, lookups, onChange }: TargetsFieldProps) {
  const plain = entries.filter((entry) => !entry.isLevel);
  const allTicked = plain.length > 0 && plain.every((entry) => ticked.includes(entry.key));
  const count = expandTargets(ticked, lookups).length;
  return (
    <div>
      <div className="mb-2 flex items-center justify-between">
        <p className="text-sm font-medium text-secondary">
          Cible(s) — plusieurs contraintes seront créées si besoin
        </p>
        <CheckboxField
          label="Tout sélectionner"
          checked={allTicked}
          onChange={(on) => onChange(on ? plain.map((entry) => entry.key) : [])}
        />
      </div>
      <div className="grid max-h-48 grid-cols-2 gap-1.5 overflow-y-auto rounded-lg border border-line p-3 sm:grid-cols-3">
        {entries.map((entry) => (
          <CheckboxField
            key={entry.key}
            label={entry.isLevel ? <span className="font-medium">{entry.label}</span> : entry.label}
            checked={ticked.includes(entry.key)}
            onChange={(on) =>
              onChange(on ? [...ticked, entry.key] : ticked.filter((key) => key !== entry.key))
            }
          />
        ))}
      </div>
      {ticked.length > 0 && (
        <p className="mt-1 text-xs text-secondary">{`${count} cible(s) concernée(s) au total.`}</p>
      )}
    </div>
  );
}
