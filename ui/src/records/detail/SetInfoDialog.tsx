import { useState } from 'react';

import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { StudentSet } from '../../lib/documentTypes';
import { requiredProblem } from '../../lib/formTexts';
import { changeFailed, send } from '../shared/actions';
import { wholePartOrDefault } from '../shared/numbers';

/** "Modifier" on a class's page: its name and pupils; parent, level, members and vacation stay. */
export function SetInfoDialog({ set, onClose }: { set: StudentSet; onClose: () => void }) {
  const [name, setName] = useState(set.name);
  const [pupils, setPupils] = useState(String(set.student_count));
  const trimmed = name.trim();
  const check = useFormCheck(trimmed === '' ? [requiredProblem('Nom')] : []);
  const save = async () => {
    if (!check.passes()) return;
    const count = set.level === 'Year' ? set.student_count : wholePartOrDefault(pupils, 0);
    const done = await send(
      () =>
        commandClient.updateStudentSet(
          set.id,
          trimmed,
          set.parent_id,
          set.level,
          count,
          set.member_class_ids,
        ),
      changeFailed,
    );
    if (done) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title="Modifier"
      size="sm"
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
        <TextField label="Nom" value={name} onChange={setName} />
        {set.level !== 'Year' && (
          <TextField label="Nombre d'élèves" type="number" min={0} value={pupils} onChange={setPupils} />
        )}
      </div>
    </Modal>
  );
}
