import { useState } from 'react';

import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import type { AttendanceReason, Institution } from '../../lib/documentTypes';
import { collectiveEventTargets, type EventScope } from './bulkTargets';
import { declareTargets } from '../changes';
import { DeclareButtons } from './DeclareButtons';
import { collectiveReasons, reasonLabels } from '../texts';

interface CollectiveDeclareProps {
  project: Institution;
  initialDate: string;
  onClose: () => void;
}

/** Cancels every undeclared session of a day for the whole school, one class or one teacher. */
export function CollectiveDeclare({ project, initialDate, onClose }: CollectiveDeclareProps) {
  const [date, setDate] = useState(initialDate);
  const [reason, setReason] = useState<AttendanceReason>('Strike');
  const [scope, setScope] = useState<EventScope>('school');
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [note, setNote] = useState('');
  const [sending, setSending] = useState(false);
  const targets = collectiveEventTargets(project, date, scope, chosenId);
  const classes = project.student_sets.filter((set) => set.level === 'Class' || set.level === 'Group');

  const declare = async () => {
    setSending(true);
    const done = await declareTargets(targets, 'Cancelled', reason, note);
    setSending(false);
    if (done) onClose();
  };
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-secondary">
        Pour une circonstance qui touche plusieurs enseignants ou classes d'un coup — grève, conseil de
        classe, visite d'inspection, décès, etc.
      </p>
      <div className="grid grid-cols-2 gap-3">
        <TextField label="Date" type="date" value={date} onChange={setDate} />
        <SelectField
          label="Motif"
          value={reason}
          onChange={(value) => setReason(value as AttendanceReason)}
          options={collectiveReasons.map((value) => ({ value, label: reasonLabels[value] }))}
        />
        <SelectField
          label="Portée"
          value={scope}
          onChange={(value) => {
            setScope(value as EventScope);
            setChosenId(null);
          }}
          options={[
            { value: 'school', label: "Tout l'établissement" },
            { value: 'class', label: 'Une classe / un groupe précis' },
            { value: 'teacher', label: 'Un enseignant précis' },
          ]}
        />
        {scope === 'class' && (
          <SelectField
            label="Classe / groupe"
            value={chosenId}
            placeholder="Choisir..."
            onChange={(value) => setChosenId(String(value))}
            options={classes.map((set) => ({ value: set.id, label: set.name }))}
          />
        )}
        {scope === 'teacher' && (
          <SelectField
            label="Enseignant"
            value={chosenId}
            placeholder="Choisir..."
            onChange={(value) => setChosenId(String(value))}
            options={project.teachers.map((teacher) => ({ value: teacher.id, label: teacher.name }))}
          />
        )}
      </div>
      <TextField label="Note (optionnel)" value={note} onChange={setNote} placeholder="Ex: grève nationale" />
      {date !== '' && (
        <p className="text-sm text-secondary">
          {targets.length === 0
            ? 'Aucune séance concernée ce jour-là (déjà exclue, déjà déclarée, ou hors emploi du temps).'
            : `${targets.length} séance(s) seront annulées.`}
        </p>
      )}
      <DeclareButtons
        count={targets.length}
        sending={sending}
        onCancel={onClose}
        onDeclare={() => void declare()}
      />
    </div>
  );
}
