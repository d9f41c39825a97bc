import { useState } from 'react';

import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { TimeGrid, TimeSlot, Vacation } from '../../lib/documentTypes';
import { requiredProblem } from '../../lib/formTexts';
import { addFailed, changeFailed, send } from '../shared/actions';
import { SlotTable } from '../shared/SlotTable';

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
  const trimmed = name.trim();
  const check = useFormCheck(trimmed === '' ? [requiredProblem('Nom')] : []);
  const save = async () => {
    if (!check.passes()) return;
    const done =
      vacation === null
        ? await send(() => commandClient.addVacation(trimmed, chosen), addFailed)
        : await send(() => commandClient.updateVacation(vacation.id, trimmed, chosen), changeFailed);
    if (done) onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={vacation === null ? 'Nouvelle vacation' : 'Modifier la vacation'}
      size="xl"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={'Enregistrer'}
        />
      }
    >
      <div className="space-y-4">
        <TextField label="Nom" value={name} onChange={setName} placeholder="Ex: Matin" />
        <SlotTable
          title="Créneaux autorisés"
          help="Cochez les créneaux où les classes de cette vacation peuvent avoir cours."
          tint="accent"
          grid={grid}
          slots={chosen}
          onChange={setChosen}
        />
      </div>
    </Modal>
  );
}
