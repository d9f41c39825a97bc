import { CalendarRange } from 'lucide-react';
import { useState } from 'react';

import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { addDays, frenchDate } from '../../lib/followUp/civilDate';
import type { AttendanceReason, Institution, Teacher } from '../../lib/documentTypes';
import { prolongedAbsenceTargets } from './bulkTargets';
import { declareTargets } from '../changes';
import { DeclareButtons } from './DeclareButtons';
import { Segmented } from '../Segmented';
import { allReasons, reasonLabels } from '../texts';

interface ProlongedAbsenceDialogProps {
  project: Institution;
  teacher: Teacher;
  day: string;
  onClose: () => void;
}

type Span = 'day' | 'week' | 'range';

/** Marks a teacher absent on every session of a day, a week or a chosen interval at once. */
export function ProlongedAbsenceDialog({ project, teacher, day, onClose }: ProlongedAbsenceDialogProps) {
  const [span, setSpan] = useState<Span>('day');
  const [start, setStart] = useState(day);
  const [rangeEnd, setRangeEnd] = useState(day);
  const [reason, setReason] = useState<AttendanceReason>('PersonalLeave');
  const [note, setNote] = useState('');
  const [sending, setSending] = useState(false);
  const weekEnd = start === '' ? null : addDays(start, 6);
  const end = span === 'day' ? start : span === 'week' ? (weekEnd ?? '') : rangeEnd;
  const { targets, lastDay } = prolongedAbsenceTargets(project, teacher.id, start, end);

  const declare = async () => {
    setSending(true);
    const done = await declareTargets(targets, 'Absent', reason, note);
    setSending(false);
    if (done) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title={`Absence prolongée — ${teacher.name}`}
      icon={CalendarRange}
      size="md"
    >
      <div className="flex flex-col gap-4">
        <p className="text-sm text-secondary">
          Déclare l'absence de cet enseignant sur toutes ses séances de la période choisie, en une seule fois
          — au lieu de marquer chaque cours séparément.
        </p>
        <Segmented
          label="Durée"
          value={span}
          onChange={setSpan}
          options={[
            { value: 'day', label: 'Jour' },
            { value: 'week', label: 'Semaine' },
            { value: 'range', label: 'Intervalle personnalisé' },
          ]}
        />
        <div className="grid grid-cols-2 gap-3">
          <TextField label={span === 'range' ? 'Du' : 'Date'} type="date" value={start} onChange={setStart} />
          {span === 'range' && <TextField label="Au" type="date" value={rangeEnd} onChange={setRangeEnd} />}
          {span === 'week' && (
            <TextField label="Jusqu'au" value={weekEnd ?? '—'} onChange={() => {}} disabled />
          )}
        </div>
        <SelectField
          label="Motif"
          value={reason}
          onChange={(value) => setReason(value as AttendanceReason)}
          options={allReasons.map((value) => ({ value, label: reasonLabels[value] }))}
        />
        <TextField label="Note (optionnel)" value={note} onChange={setNote} placeholder="Ex: arrêt maladie" />
        {start !== '' && end !== '' && (
          <p className="text-sm text-secondary">
            {targets.length === 0
              ? 'Aucune séance concernée sur cette période (déjà exclue, déjà déclarée, ou hors emploi du temps).'
              : `${targets.length} séance(s) seront marquées absentes, du ${frenchDate(start)} au ${frenchDate(lastDay ?? '')}.`}
          </p>
        )}
        <DeclareButtons
          count={targets.length}
          sending={sending}
          onCancel={onClose}
          onDeclare={() => void declare()}
        />
      </div>
    </Modal>
  );
}
