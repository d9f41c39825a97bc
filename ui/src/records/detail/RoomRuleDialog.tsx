import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { useFormCheck } from '../../kit/useFormCheck';
import type { Constraint, TimeSlot } from '../../lib/documentTypes';
import { noSlotProblem } from '../../lib/formTexts';
import { SlotTable } from '../shared/SlotTable';
import { kindParts } from '../constraints/constraintFields';
import { useProject } from '../shared/useProject';
import { saveRecordRule } from './detailActions';

/** "Nouvelle indisponibilité" / "Modifier l'indisponibilité" of a room. */
export function RoomRuleDialog({
  roomId,
  constraint,
  onClose,
}: {
  roomId: string;
  constraint: Constraint | null;
  onClose: () => void;
}) {
  const { project } = useProject();
  const stored = constraint ? (kindParts(constraint.kind).fields.slots as TimeSlot[] | undefined) : undefined;
  const [slots, setSlots] = useState<TimeSlot[]>(stored?.map((slot) => ({ ...slot })) ?? []);
  const [hard, setHard] = useState(constraint?.is_hard ?? true);
  // An unavailability on no slot blocks nothing: it is refused rather than stored empty.
  const check = useFormCheck(slots.length === 0 ? [noSlotProblem('Créneaux à bloquer')] : []);
  const save = async () => {
    if (!check.passes()) return;
    const draft = { kind: { RoomNotAvailable: { room_id: roomId, slots } }, is_hard: hard };
    if (await saveRecordRule(constraint, draft)) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title={constraint ? "Modifier l'indisponibilité" : 'Nouvelle indisponibilité'}
      size="xl"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={constraint ? 'Enregistrer' : 'Ajouter'}
        />
      }
    >
      <div className="space-y-4">
        <SlotTable title="Créneaux à bloquer" grid={project.time_grid} slots={slots} onChange={setSlots} />
        <CheckboxField
          label="Contrainte dure (le générateur essaiera très fortement de la respecter)"
          checked={hard}
          onChange={setHard}
        />
      </div>
    </Modal>
  );
}
