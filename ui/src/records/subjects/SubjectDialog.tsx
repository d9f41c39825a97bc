import { useState } from 'react';

import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { Subject } from '../../lib/documentTypes';
import { changeFailed, send } from '../shared/actions';
import { namesakeProblem } from '../shared/recordNames';
import { useProject } from '../shared/useProject';

export function SubjectDialog({ subject, onClose }: { subject: Subject; onClose: () => void }) {
  const { project } = useProject();
  const [name, setName] = useState(subject.name);
  const [short, setShort] = useState(subject.short_name);
  const twin = namesakeProblem(project.subjects, name, subject.id, 'Nom', 'une matière');
  const check = useFormCheck(twin === null ? [] : [twin]);
  const save = async () => {
    if (!check.passes()) return;
    if (await send(() => commandClient.updateSubject(subject.id, name.trim(), short.trim()), changeFailed))
      onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title="Modifier la matière"
      size="sm"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel="Enregistrer"
        />
      }
    >
      <div className="space-y-4">
        <TextField label="Nom" value={name} onChange={setName} />
        <TextField label="Abréviation" value={short} onChange={setShort} />
      </div>
    </Modal>
  );
}
