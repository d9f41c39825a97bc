import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { TimeGrid, TimeSlot, Vacation } from '../../lib/documentTypes';
import { addFailed, changeFailed, send } from '../shared/actions';
import { cellKey } from './vacationTexts';

interface VacationDialogProps {
  vacation: Vacation | null;
  grid: TimeGrid;
  onClose: () => void;
}

/**
 * "Nouvelle vacation" / "Modifier la vacation": the allowed cells are kept in the order chosen,
 * stored ones first; stored cells on breaks are not shown and are sent back as they were.
 */
export function VacationDialog({ vacation, grid, onClose }: VacationDialogProps) {
  const [name, setName] = useState(vacation?.name ?? '');
  const [chosen, setChosen] = useState<TimeSlot[]>(vacation?.allowed_slots ?? []);
  const chosenKeys = new Set(chosen.map((slot) => cellKey(slot.day, slot.period)));

  const toggle = (day: number, period: number) =>
    setChosen(
      chosenKeys.has(cellKey(day, period))
        ? chosen.filter((slot) => slot.day !== day || slot.period !== period)
        : [...chosen, { day, period }],
    );

  const save = async () => {
    const trimmed = name.trim();
    if (trimmed === '') return;
    const done =
      vacation === null
        ? await send(() => commandClient.addVacation(trimmed, chosen), addFailed)
        : await send(() => commandClient.updateVacation(vacation.id, trimmed, chosen), changeFailed);
    if (done) onClose();
  };

  return (
    <Modal open onClose={onClose} title={vacation === null ? 'Nouvelle vacation' : 'Modifier la vacation'} size="xl">
      <div className="space-y-4">
        <TextField label="Nom" value={name} onChange={setName} placeholder="Ex: Matin" />
        <div>
          <p className="text-sm font-medium text-secondary">Créneaux autorisés</p>
          <p className="mb-2 text-xs text-muted">Cochez les créneaux où les classes de cette vacation peuvent avoir cours.</p>
          <table className="w-full border-collapse text-sm">
            <thead>
              <tr>
                <th />
                {grid.days.map((day, index) => (
                  <th key={index} className="px-2 py-1 text-xs font-medium text-secondary">
                    {day}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {grid.periods.map((period, periodIndex) =>
                period.is_break ? null : (
                  <tr key={periodIndex}>
                    <th className="py-1 pr-2 text-left text-xs font-medium text-secondary">{period.label}</th>
                    {grid.days.map((day, dayIndex) => {
                      const on = chosenKeys.has(cellKey(dayIndex, periodIndex));
                      return (
                        <td key={dayIndex} className="p-0.5">
                          <button
                            type="button"
                            aria-pressed={on}
                            aria-label={`${day} ${period.label}`}
                            onClick={() => toggle(dayIndex, periodIndex)}
                            className={`h-7 w-full rounded border ${on ? 'border-accent bg-accent' : 'border-line bg-surface-2 hover:border-accent'}`}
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
      </div>
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" onClick={onClose}>
          Annuler
        </Button>
        <Button onClick={() => void save()}>Enregistrer</Button>
      </div>
    </Modal>
  );
}
