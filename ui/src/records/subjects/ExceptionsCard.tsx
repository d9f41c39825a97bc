import { SlidersHorizontal, X } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { CheckboxField } from '../../kit/CheckboxField';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import { numberProblem } from '../../lib/formTexts';
import { toastStore } from '../../lib/toastStore';
import { changeFailed, send } from '../shared/actions';
import { plural } from '../shared/texts';
import { useProject } from '../shared/useProject';
import { typedLevelHours } from './levelHours';

const hoursLabel = 'Heures/sem. (appliquées à toutes les classes cochées)';

/** "Exceptions par classe / série": hours of a subject for a class that differ from its level's. */
export function ExceptionsCard() {
  const { project, lookups } = useProject();
  const [subjectId, setSubjectId] = useState<string | null>(null);
  const [hours, setHours] = useState('');
  const [ticked, setTicked] = useState<string[]>([]);
  const sets = project.student_sets.filter((set) => set.level !== 'Year');
  const allTicked = sets.length > 0 && sets.every((set) => ticked.includes(set.id));

  const withExceptions = project.subjects
    .map((subject) => ({
      subject,
      entries: Object.entries(subject.hours_by_level).filter(([id]) => {
        const set = lookups.setById.get(id);
        return set !== undefined && set.level !== 'Year';
      }),
    }))
    .filter(({ entries }) => entries.length > 0);

  const apply = async () => {
    if (subjectId === null || ticked.length === 0 || hours.trim() === '') return;
    const value = typedLevelHours(hours);
    if (value === 'invalid' || value === null) {
      toastStore.getState().push(numberProblem(hoursLabel), 'error');
      return;
    }
    const steps = ticked.map((setId) => () => commandClient.setSubjectLevelHours(subjectId, setId, value));
    if (await send(steps, changeFailed)) {
      setSubjectId(null);
      setHours('');
      setTicked([]);
    }
  };

  return (
    <Card title="Exceptions par classe / série" icon={SlidersHorizontal} accent="#eb6834">
      <div className="space-y-5 p-5">
        <p className="text-sm text-secondary">
          Quand une classe ou une série a un nombre d'heures différent du défaut de son niveau (ex: Maths en
          Terminale S vs Terminale L), ajoutez une exception ici — elle prime sur la grille par niveau
          ci-dessus pour cette classe précise.
        </p>
        {withExceptions.map(({ subject, entries }) => (
          <div key={subject.id} className="rounded-lg border border-line p-3">
            <div className="mb-2 flex items-center gap-2 text-sm font-medium text-primary">
              <span className="h-2.5 w-2.5 rounded-full" style={{ backgroundColor: subject.color }} />
              {subject.name}
              <span className="text-muted">{`(${plural(entries.length, 'classe')})`}</span>
            </div>
            <div className="flex flex-wrap gap-2">
              {entries.map(([setId, value]) => (
                <span
                  key={setId}
                  className="inline-flex items-center gap-1 rounded-full bg-surface-2 py-1 pr-1 pl-3 text-xs text-primary"
                >
                  {`${lookups.setById.get(setId)?.name} : ${value}h`}
                  <button
                    type="button"
                    title="Supprimer cette exception"
                    aria-label="Supprimer cette exception"
                    onClick={() =>
                      void send(
                        () => commandClient.setSubjectLevelHours(subject.id, setId, null),
                        changeFailed,
                      )
                    }
                    className="rounded-full p-0.5 text-muted hover:bg-critical/10 hover:text-critical"
                  >
                    <X size={12} aria-hidden="true" />
                  </button>
                </span>
              ))}
            </div>
          </div>
        ))}
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <SelectField
            label="Matière"
            value={subjectId}
            onChange={(value) => setSubjectId(String(value))}
            options={project.subjects.map((subject) => ({ value: subject.id, label: subject.name }))}
            placeholder="Choisir..."
          />
          <TextField label={hoursLabel} type="number" min={0} value={hours} onChange={setHours} />
        </div>
        <div>
          <div className="mb-2 flex items-center justify-between gap-3">
            <span className="text-sm font-medium text-secondary">
              {`Classe(s) / série(s) — ${ticked.length} sélectionnée${ticked.length > 1 ? 's' : ''}`}
            </span>
            <CheckboxField
              label="Tout sélectionner"
              checked={allTicked}
              onChange={() => setTicked(allTicked ? [] : sets.map((set) => set.id))}
            />
          </div>
          <div className="grid max-h-56 grid-cols-2 gap-2 overflow-y-auto rounded-lg border border-line p-3 sm:grid-cols-3">
            {sets.map((set) => {
              const parent = set.parent_id === null ? undefined : lookups.setById.get(set.parent_id);
              return (
                <CheckboxField
                  key={set.id}
                  checked={ticked.includes(set.id)}
                  onChange={(on) =>
                    setTicked(on ? [...ticked, set.id] : ticked.filter((id) => id !== set.id))
                  }
                  label={parent ? `${set.name} (${parent.name})` : set.name}
                />
              );
            })}
          </div>
        </div>
        <div className="flex justify-end">
          <Button
            onClick={() => void apply()}
            disabled={subjectId === null || ticked.length === 0 || hours.trim() === ''}
          >
            {ticked.length > 1 ? `Appliquer à ${ticked.length} classes` : 'Ajouter'}
          </Button>
        </div>
      </div>
    </Card>
  );
}
