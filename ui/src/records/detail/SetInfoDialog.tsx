import { useState } from 'react';

import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { StudentSet } from '../../lib/documentTypes';
import { requiredProblem } from '../../lib/formTexts';
import { changeFailed, send } from '../shared/actions';
import { countFieldProblem, countOf } from '../shared/numbers';
import { namesakeProblem } from '../shared/recordNames';
import { useProject } from '../shared/useProject';

const pupilsLabel = "Nombre d'élèves";

/** "Modifier" on a class's page: its name and pupils; parent, level, members and vacation stay. */
export function SetInfoDialog({ set, onClose }: { set: StudentSet; onClose: () => void }) {
  const [name, setName] = useState(set.name);
  const [pupils, setPupils] = useState(String(set.student_count));
  const trimmed = name.trim();
  const { project } = useProject();
  const check = useFormCheck(
    [
      trimmed === '' ? requiredProblem('Nom') : null,
      namesakeProblem(project.student_sets, trimmed, set.id, 'Nom'),
      set.level === 'Year' ? null : countFieldProblem(pupilsLabel, pupils),
    ].filter((problem) => problem !== null),
  );
  const save = async () => {
    if (!check.passes()) return;
    const count = set.level === 'Year' ? set.student_count : countOf(pupils)!;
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
          <TextField label={pupilsLabel} type="number" min={0} value={pupils} onChange={setPupils} />
        )}
      </div>
    </Modal>
  );
}
