import { Table2 } from 'lucide-react';

import { Card } from '../../kit/Card';
import { commandClient } from '../../lib/commandClient';
import { numberProblem } from '../../lib/formTexts';
import { toastStore } from '../../lib/toastStore';
import { changeFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { typedLevelHours } from './levelHours';

/** "Grille horaire hebdomadaire": a subject's weekly hours for each level, saved when a cell is left. */
export function LevelHoursCard() {
  const { project, lookups } = useProject();
  const save = (cell: HTMLInputElement, subjectId: string, levelId: string, stored: number | null) => {
    const hours = typedLevelHours(cell.value);
    if (hours === 'invalid') {
      toastStore.getState().push(numberProblem(cell.getAttribute('aria-label') ?? ''), 'error');
      cell.value = stored === null ? '' : String(stored);
      return;
    }
    if (hours === stored) return;
    void send(() => commandClient.setSubjectLevelHours(subjectId, levelId, hours), changeFailed);
  };
  return (
    <Card title="Grille horaire hebdomadaire" icon={Table2} accent="#eb6834">
      <p className="px-5 pt-4 text-sm text-secondary">
        Heures par semaine pour chaque matière, par niveau — pré-remplit automatiquement le nombre d'heures à
        la création d'une activité (toujours modifiable ensuite).
      </p>
      <div className="overflow-x-auto p-5">
        <table className="w-full text-sm">
          <thead>
            <tr className="text-left text-xs font-semibold text-secondary uppercase">
              <th className="py-2 pr-4">Matière</th>
              {lookups.levels.map((level) => (
                <th key={level.id} className="px-2 py-2 text-center whitespace-nowrap">
                  {level.name}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {project.subjects.map((subject) => (
              <tr key={subject.id} className="border-t border-line">
                <td className="py-2 pr-4">
                  <span className="inline-flex items-center gap-2 text-primary">
                    <span className="h-2.5 w-2.5 rounded-full" style={{ backgroundColor: subject.color }} />
                    {subject.name}
                  </span>
                </td>
                {lookups.levels.map((level) => {
                  const stored = subject.hours_by_level[level.id] ?? null;
                  return (
                    <td key={level.id} className="px-2 py-1.5 text-center">
                      <input
                        key={`${stored}`}
                        type="number"
                        min={0}
                        defaultValue={stored ?? ''}
                        placeholder="—"
                        aria-label={`${subject.name} — ${level.name}`}
                        onBlur={(event) => save(event.target, subject.id, level.id, stored)}
                        className="w-16 rounded-md border border-line bg-surface-2 px-2 py-1 text-center text-primary outline-none focus:border-accent"
                      />
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Card>
  );
}
