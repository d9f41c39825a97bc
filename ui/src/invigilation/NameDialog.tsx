import { useState } from 'react';

import { Button } from '../kit/Button';
import { Modal } from '../kit/Modal';
import { TextField } from '../kit/TextField';

interface NameDialogProps {
  title: string;
  initialName: string;
  placeholder?: string;
  /** A second, optional field ("Notes (optionnel)"). */
  notes?: { label: string; initial: string };
  onSave: (name: string, notes: string) => Promise<void>;
  onClose: () => void;
}

/** A record known by its name: an empty name after trimming saves nothing and keeps the dialog. */
export function NameDialog({ title, initialName, placeholder, notes, onSave, onClose }: NameDialogProps) {
  const [name, setName] = useState(initialName);
  const [noteText, setNoteText] = useState(notes?.initial ?? '');
  const save = async () => {
    if (name.trim() === '') return;
    await onSave(name.trim(), noteText.trim());
  };
  return (
    <Modal open onClose={onClose} title={title}>
      <div className="flex flex-col gap-4">
        <TextField label="Nom" value={name} onChange={setName} placeholder={placeholder} />
        {notes && <TextField label={notes.label} value={noteText} onChange={setNoteText} />}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button onClick={() => void save()}>Enregistrer</Button>
        </div>
      </div>
    </Modal>
  );
}
