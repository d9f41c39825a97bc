import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { Subject } from '../../lib/documentTypes';
import { changeFailed, send } from '../shared/actions';

export function SubjectDialog({ subject, onClose }: { subject: Subject; onClose: () => void }) {
  const [name, setName] = useState(subject.name);
  const [short, setShort] = useState(subject.short_name);
  const save = async () => {
    if (await send(() => commandClient.updateSubject(subject.id, name.trim(), short.trim()), changeFailed))
      onClose();
  };
  return (
    <Modal open onClose={onClose} title="Modifier la matière" size="sm">
      <div className="space-y-4">
        <TextField label="Nom" value={name} onChange={setName} />
        <TextField label="Abréviation" value={short} onChange={setShort} />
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
