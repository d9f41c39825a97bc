import { useState } from 'react';

import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { NonTeachingPeriod } from '../../lib/documentTypes';
import { change } from '../changes';
import { holidayProblems } from './calendarChecks';

interface PeriodDialogProps {
  /** The period to change, or null to add one. */
  period: NonTeachingPeriod | null;
  onClose: () => void;
}

/** A holiday, feast or public holiday: its label and its first and last days. */
export function PeriodDialog({ period, onClose }: PeriodDialogProps) {
  const [label, setLabel] = useState(period?.label ?? '');
  const [start, setStart] = useState(period?.start_date ?? '');
  const [end, setEnd] = useState(period?.end_date ?? '');
  const check = useFormCheck(holidayProblems(label, start, end));
  const save = async () => {
    if (!check.passes()) return;
    const sent = await change(() =>
      period === null
        ? commandClient.addNonTeachingPeriod(label.trim(), start, end)
        : commandClient.updateNonTeachingPeriod(period.id, label.trim(), start, end),
    );
    if (sent) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title={period === null ? 'Nouvelle période non comptée' : 'Modifier la période'}
      size="sm"
    >
      <div className="flex flex-col gap-4">
        <TextField label="Libellé" value={label} onChange={setLabel} placeholder="Ex: Vacances de Noël" />
        <div className="grid grid-cols-2 gap-3">
          <TextField label="Du" type="date" value={start} onChange={setStart} />
          <TextField label="Au" type="date" value={end} onChange={setEnd} />
        </div>
        <div className="flex flex-wrap items-center justify-end gap-2">
          <FormFooter
            problems={check.shown}
            onCancel={onClose}
            onSave={() => void save()}
            saveLabel={period === null ? 'Ajouter' : 'Enregistrer'}
          />
        </div>
      </div>
    </Modal>
  );
}
