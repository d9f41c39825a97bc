import { Check, Layers } from 'lucide-react';
import { useState } from 'react';

import { Card } from '../../kit/Card';
import { commandClient } from '../../lib/commandClient';
import { toastStore } from '../../lib/toastStore';
import { otherFailed, quotedName, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { levelOfStandard, standardLevels } from './classTree';

/** "Niveaux standards": one toggle per level of the Senegalese cycle, on when a level has that name. */
export function StandardLevelsCard() {
  const { lookups } = useProject();
  const [busy, setBusy] = useState<string | null>(null);

  const toggle = async (name: string) => {
    const level = levelOfStandard(lookups.levels, name);
    if (level !== undefined && (lookups.classesOfLevel.get(level.id)?.length ?? 0) > 0) {
      toastStore
        .getState()
        .push(
          `${quotedName(level.name)} a déjà des classes — retirez-les d'abord pour désactiver ce niveau.`,
          'error',
        );
      return;
    }
    setBusy(name);
    await send(
      level === undefined
        ? () => commandClient.addStudentSet(name, null, 'Year', 0, [])
        : () => commandClient.deleteStudentSet(level.id),
      otherFailed,
    );
    setBusy(null);
  };

  return (
    <Card title="Niveaux standards" icon={Layers} accent="#d6336c">
      <div className="space-y-3 p-5">
        <p className="text-sm text-secondary">
          Activez les niveaux réellement utilisés par votre établissement — les autres restent masqués.
        </p>
        <div className="flex flex-wrap gap-2">
          {standardLevels.map((name) => {
            const on = levelOfStandard(lookups.levels, name) !== undefined;
            return (
              <button
                key={name}
                type="button"
                aria-pressed={on}
                disabled={busy === name}
                onClick={() => void toggle(name)}
                className={`inline-flex items-center gap-1.5 rounded-full border px-3 py-1.5 text-sm font-medium transition-colors disabled:opacity-50 ${on ? 'border-accent bg-accent text-white' : 'border-line text-secondary hover:border-accent'}`}
              >
                {on && <Check size={14} aria-hidden="true" />}
                {name}
              </button>
            );
          })}
        </div>
      </div>
    </Card>
  );
}
