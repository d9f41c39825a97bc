import { UserX } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import type { Institution } from '../../lib/documentTypes';
import type { FollowUpSession } from '../../lib/followUp/followUp';
import { declareAbsence } from '../changes';
import { periodLabel, projectNames } from '../sessionView';
import { frenchDate } from '../../lib/followUp/civilDate';

interface DeclareAbsenceDialogProps {
  project: Institution;
  session: FollowUpSession;
  onClose: () => void;
}

export function DeclareAbsenceDialog({ project, session, onClose }: DeclareAbsenceDialogProps) {
  const [note, setNote] = useState('');
  const [makeupDate, setMakeupDate] = useState('');
  const subject = projectNames(project).subjectName(session.activityId);
  const confirm = async () => {
    if (await declareAbsence(session, note, makeupDate)) onClose();
  };
  return (
    <Modal open onClose={onClose} title="Déclarer une absence" icon={UserX} accent="#e34948">
      <div className="flex flex-col gap-4">
        <p className="text-sm text-primary">
          {`${frenchDate(session.date)} — ${subject} — ${periodLabel(project.time_grid, session.period, session.duration)} (${session.duration}h)`}
        </p>
        <p className="text-sm text-muted">
          Ceci déclare l'absence pour tout le cours en une fois, pas heure par heure.
        </p>
        <TextField label="Note (optionnel)" value={note} onChange={setNote} placeholder="Ex: congé maladie" />
        <TextField
          label="Déjà rattrapée le (optionnel)"
          type="date"
          value={makeupDate}
          onChange={setMakeupDate}
        />
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button onClick={() => void confirm()}>Confirmer</Button>
        </div>
      </div>
    </Modal>
  );
}
