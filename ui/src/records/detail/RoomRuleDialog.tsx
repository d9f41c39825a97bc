import { useState } from 'react';

import { Button } from '../../kit/Button';
import { CheckboxField } from '../../kit/CheckboxField';
import { Modal } from '../../kit/Modal';
import type { Constraint, TimeSlot } from '../../lib/documentTypes';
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
  const save = async () => {
    const draft = { kind: { RoomNotAvailable: { room_id: roomId, slots } }, is_hard: hard };
    if (await saveRecordRule(constraint, draft)) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title={constraint ? "Modifier l'indisponibilité" : 'Nouvelle indisponibilité'}
      size="xl"
    >
      <div className="space-y-4">
        <SlotTable title="Créneaux à bloquer" grid={project.time_grid} slots={slots} onChange={setSlots} />
        <CheckboxField
          label="Contrainte dure (le générateur essaiera très fortement de la respecter)"
          checked={hard}
          onChange={setHard}
        />
      </div>
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" onClick={onClose}>
          Annuler
        </Button>
        <Button onClick={() => void save()}>{constraint ? 'Enregistrer' : 'Ajouter'}</Button>
      </div>
    </Modal>
  );
}
