import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { Room } from '../../lib/documentTypes';
import { requiredProblem } from '../../lib/formTexts';
import { addFailed, changeFailed, send } from '../shared/actions';
import { countFieldProblem, countOf } from '../shared/numbers';
import { namesakeProblem } from '../shared/recordNames';

import { useProject } from '../shared/useProject';

const noClass = '';

interface RoomDialogProps {
  room: Room | null;
  onClose: () => void;
  /** The room's own page: no main class field, the room keeps its own. */
  keepMainClass?: boolean;
}

/** "Nouvelle salle" and "Modifier la salle". */
export function RoomDialog({ room, onClose, keepMainClass = false }: RoomDialogProps) {
  const { project, lookups } = useProject();
  const [name, setName] = useState(room?.name ?? '');
  const [capacity, setCapacity] = useState(room ? String(room.capacity) : '40');
  const [type, setType] = useState(room?.room_type ?? '');
  const [shared, setShared] = useState(room?.is_shared ?? false);
  const [mainClass, setMainClass] = useState(room?.main_class_id ?? noClass);

  const trimmed = name.trim();
  const check = useFormCheck(
    [
      trimmed === '' ? requiredProblem('Nom') : null,
      namesakeProblem(project.rooms, trimmed, room?.id ?? null, 'Nom', 'une salle'),
      countFieldProblem('Capacité', capacity),
    ].filter((problem) => problem !== null),
  );

  const save = async () => {
    if (!check.passes()) return;
    const args = [trimmed, countOf(capacity)!, shared, type.trim() || null, mainClass || null] as const;
    const done =
      room === null
        ? await send(() => commandClient.addRoom(...args), addFailed)
        : await send(() => commandClient.updateRoom(room.id, ...args), changeFailed);
    if (done) onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={room === null ? 'Nouvelle salle' : 'Modifier la salle'}
      size="md"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={room === null ? 'Ajouter' : 'Enregistrer'}
        />
      }
    >
      <div className="space-y-4">
        <TextField label="Nom" value={name} onChange={setName} placeholder="Ex: Salle 12 / Labo Physique" />
        <TextField label="Capacité" type="number" min={0} value={capacity} onChange={setCapacity} />
        <div>
          <TextField
            label="Type de salle (optionnel)"
            value={type}
            onChange={setType}
            placeholder="Ex: Informatique, Labo"
          />
          <p className="mt-1 text-xs text-muted">
            Le type permet de cocher rapidement toutes les salles interchangeables d'un coup dans le
            formulaire d'une activité (ex: "Informatique" pour sélectionner les 3 labos d'un coup).
          </p>
        </div>
        <CheckboxField label="Salle partagée entre plusieurs classes" checked={shared} onChange={setShared} />
        {!keepMainClass && (
          <div>
            <SelectField
              label="Classe principale (optionnel)"
              value={mainClass}
              onChange={(value) => setMainClass(String(value))}
              options={[
                { value: noClass, label: 'Aucune' },
                ...lookups.classes.map((set) => ({ value: set.id, label: set.name })),
              ]}
            />
            <p className="mt-1 text-xs text-muted">
              Si cette salle est la salle attitrée d'une classe, elle sera automatiquement proposée dès que
              cette classe est choisie pour une nouvelle activité (hors groupes d'options).
            </p>
          </div>
        )}
      </div>
    </Modal>
  );
}
