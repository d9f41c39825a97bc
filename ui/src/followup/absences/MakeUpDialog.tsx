import { CalendarCheck } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import type { Institution } from '../../lib/documentTypes';
import type { FollowUpSession } from '../../lib/followUp/followUp';
import { markMadeUp } from '../changes';
import { projectNames } from '../sessionView';
import { frenchDate } from '../../lib/followUp/civilDate';

interface MakeUpDialogProps {
  project: Institution;
  session: FollowUpSession;
  onClose: () => void;
}

export function MakeUpDialog({ project, session, onClose }: MakeUpDialogProps) {
  const [date, setDate] = useState(session.makeupDate ?? '');
  const confirm = async () => {
    if (await markMadeUp(session, date)) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title="Marquer la séance comme rattrapée"
      icon={CalendarCheck}
      accent="#eda100"
    >
      <div className="flex flex-col gap-4">
        <p className="text-sm text-primary">
          {`Absence du ${frenchDate(session.date)} — ${projectNames(project).subjectName(session.activityId)}`}
        </p>
        <TextField label="Rattrapée le" type="date" value={date} onChange={setDate} />
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button disabled={date === ''} onClick={() => void confirm()}>
            Confirmer
          </Button>
        </div>
      </div>
    </Modal>
  );
}
