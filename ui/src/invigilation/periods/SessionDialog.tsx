import { AlertTriangle } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { commandClient, type SurveillanceSessionDraft } from '../../lib/commandClient';
import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { readDuration, readRequired } from '../formReaders';
import { classesOf, disciplineOptions, levelsOf } from '../lookups';
import { conflictText, conflictsAmong, conflictsWith, type ExamSlot } from './examConflicts';
import { parallelRule } from './parallelExams';
import { automaticRooms, scopeOptions, targetClasses, type SessionScope } from './sessionTargets';
import { sendChange, toastError } from '../sendCommand';

/** A session to edit, or a new one with the date and start the calendar may give. */
export interface SessionDialogOpening {
  session: SurveillanceSession | null;
  date: string;
  startTime: string;
}

interface SessionDialogProps {
  project: Institution;
  periodId: string;
  opening: SessionDialogOpening;
  onClose: () => void;
}

function initialForm(periodId: string, opening: SessionDialogOpening): SurveillanceSessionDraft {
  if (opening.session) return { ...opening.session };
  return {
    period_id: periodId,
    subject_id: '',
    student_set_id: '',
    date: opening.date,
    start_time: opening.startTime,
    duration_hours: 2,
    room_id: '',
    required_surveillants: 1,
  };
}

/** One exam of one class, or, for a new one, the same exam for every class of a scope at once. */
export function SessionDialog({ project, periodId, opening, onClose }: SessionDialogProps) {
  const editing = opening.session !== null;
  const [form, setForm] = useState(() => initialForm(periodId, opening));
  const [durationText, setDurationText] = useState(String(form.duration_hours));
  const [requiredText, setRequiredText] = useState(String(form.required_surveillants));
  const [scope, setScope] = useState<SessionScope>('class');
  const [chosen, setChosen] = useState<string[]>([]);
  const [rooms, setRooms] = useState<Record<string, string>>({});
  /** Rooms the user chose by hand: kept when the time changes, flagged when taken. */
  const [handPicked, setHandPicked] = useState<Record<string, string>>({});
  const targets = editing ? [] : targetClasses(project, scope, chosen);
  const duration = readDuration(durationText);
  const targetKey = targets.map((target) => target.id).join(' ');

  useEffect(() => {
    if (editing) return;
    // Rooms chosen automatically are chosen again for the new date or time: rooms free on an empty
    // date are not free on the day typed afterwards.
    const time = { date: form.date, start_time: form.start_time, duration_hours: duration };
    setRooms(automaticRooms(project, targets, time, handPicked));
    // The room map follows the targets and the time, not every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editing, targetKey, form.date, form.start_time, duration, project, handPicked]);

  const drafts: ExamSlot[] = opening.session
    ? [{ ...form, id: opening.session.id, duration_hours: duration }]
    : targets.map((target) => ({
        ...form,
        duration_hours: duration,
        student_set_id: target.id,
        room_id: rooms[target.id] ?? '',
      }));
  const parallel = parallelRule(project);
  const withinDialog = conflictsAmong(drafts, parallel);
  const conflicts = drafts.map((draft, index) => [
    ...conflictsWith(draft, project.surveillance_sessions, parallel),
    ...withinDialog[index],
  ]);
  const conflictLines = drafts.flatMap((draft, index) =>
    conflicts[index].map((conflict) => conflictText(project, draft, conflict)),
  );

  const change = (fields: Partial<SurveillanceSessionDraft>) =>
    setForm((current) => ({ ...current, ...fields }));
  const chooseScope = (value: SessionScope) => {
    setScope(value);
    setChosen([]);
    setRooms({});
    setHandPicked({});
  };
  const toggle = (id: string) =>
    setChosen((current) => (current.includes(id) ? current.filter((c) => c !== id) : [...current, id]));
  const reassign = () => {
    const time = { date: form.date, start_time: form.start_time, duration_hours: duration };
    setHandPicked({});
    setRooms(automaticRooms(project, targets, time, {}));
  };

  const save = async () => {
    const session = { ...form, duration_hours: duration, required_surveillants: readRequired(requiredText) };
    if (session.subject_id === '' || session.date === '') {
      toastError('Renseignez la discipline et la date.');
      return;
    }
    if (opening.session) {
      if (session.student_set_id === '' || session.room_id === '') {
        toastError('Renseignez la classe et la salle.');
        return;
      }
      const id = opening.session.id;
      if (await sendChange(() => commandClient.updateSurveillanceSession(id, session))) onClose();
      return;
    }
    if (targets.length === 0) {
      toastError('Choisissez au moins une classe.');
      return;
    }
    const roomless = targets.find((target) => (rooms[target.id] ?? '') === '');
    if (roomless) {
      toastError(`Choisissez une salle pour ${roomless.name}.`);
      return;
    }
    const sessions = targets.map((target) => ({
      ...session,
      student_set_id: target.id,
      room_id: rooms[target.id],
    }));
    if (await sendChange(() => commandClient.addSurveillanceSessionsBulk(sessions))) onClose();
  };

  const roomOptions = project.rooms.map((room) => ({ value: room.id, label: room.name }));
  const classOptions = classesOf(project).map((set) => ({ value: set.id, label: set.name }));
  return (
    <Modal open onClose={onClose} title={editing ? 'Modifier la séance' : 'Nouvelle séance'} size="lg">
      <div className="flex flex-col gap-4">
        <SelectField
          label="Discipline"
          value={form.subject_id}
          onChange={(value) => change({ subject_id: String(value) })}
          options={disciplineOptions(project)}
        />
        {!editing && (
          <SelectField
            label="Portée"
            value={scope}
            onChange={(value) => chooseScope(value as SessionScope)}
            options={scopeOptions}
          />
        )}
        {editing && (
          <SelectField
            label="Classe"
            value={form.student_set_id}
            onChange={(value) => change({ student_set_id: String(value) })}
            options={project.student_sets.map((set) => ({ value: set.id, label: set.name }))}
          />
        )}
        {!editing && scope === 'class' && (
          <SelectField
            label="Classe"
            value={chosen[0] ?? null}
            onChange={(value) => setChosen([String(value)])}
            options={classOptions}
          />
        )}
        {!editing && scope === 'year' && (
          <SelectField
            label="Niveau"
            value={chosen[0] ?? null}
            onChange={(value) => setChosen([String(value)])}
            options={levelsOf(project).map((set) => ({ value: set.id, label: set.name }))}
          />
        )}
        {!editing && scope === 'all-years' && (
          <p className="text-sm text-secondary">
            {`Toutes les classes de l'établissement composeront en même temps (${classesOf(project).length} classe(s)).`}
          </p>
        )}
        {!editing && (scope === 'year-group' || scope === 'class-group') && (
          <fieldset>
            <legend className="mb-1.5 text-sm font-medium text-secondary">
              {scope === 'year-group' ? 'Niveaux concernés' : 'Classes concernées'}
            </legend>
            <div className="grid grid-cols-3 gap-2">
              {(scope === 'year-group' ? levelsOf(project) : classesOf(project)).map((set) => (
                <label key={set.id} className="flex items-center gap-2 text-sm text-primary">
                  <input type="checkbox" checked={chosen.includes(set.id)} onChange={() => toggle(set.id)} />
                  {set.name}
                </label>
              ))}
            </div>
          </fieldset>
        )}
        <div className="grid grid-cols-3 gap-3">
          <TextField label="Date" type="date" value={form.date} onChange={(date) => change({ date })} />
          <TextField
            label="Heure de début"
            type="time"
            value={form.start_time}
            onChange={(start_time) => change({ start_time })}
          />
          <TextField label="Durée (heures, 1,5 = 1 h 30)" value={durationText} onChange={setDurationText} />
        </div>
        {editing && (
          <SelectField
            label="Salle"
            value={form.room_id}
            onChange={(value) => change({ room_id: String(value) })}
            options={roomOptions}
          />
        )}
        {!editing && targets.length > 0 && (
          <div className="rounded-xl border border-line p-3">
            <div className="mb-2 flex items-center justify-between gap-3">
              <span className="text-sm font-medium text-secondary">
                {`Salle par classe (${targets.length}) — attribuées automatiquement, modifiables`}
              </span>
              <Button variant="secondary" size="sm" onClick={reassign}>
                Réattribuer
              </Button>
            </div>
            <div className="flex max-h-64 flex-col gap-2 overflow-y-auto">
              {targets.map((target, index) => (
                <div key={target.id} className="grid grid-cols-[8rem_1fr] items-center gap-3">
                  <span
                    className={
                      conflicts[index].length > 0
                        ? 'text-sm font-medium text-critical'
                        : 'text-sm text-primary'
                    }
                  >
                    {conflicts[index].length > 0 && (
                      <AlertTriangle size={13} className="mr-1 inline" aria-hidden="true" />
                    )}
                    {target.name}
                  </span>
                  <SelectField
                    value={rooms[target.id] ?? null}
                    onChange={(value) =>
                      setHandPicked((current) => ({ ...current, [target.id]: String(value) }))
                    }
                    options={roomOptions}
                    placeholder="Salle..."
                  />
                </div>
              ))}
            </div>
          </div>
        )}
        <TextField
          label="Surveillants requis (par classe)"
          type="number"
          min={1}
          value={requiredText}
          onChange={setRequiredText}
        />
        {conflictLines.length > 0 && (
          <div
            role="alert"
            className="rounded-xl border border-critical bg-critical/10 p-3 text-sm text-primary"
          >
            <p className="mb-1 flex items-center gap-2 font-medium text-critical">
              <AlertTriangle size={15} aria-hidden="true" />
              {`${conflictLines.length} conflit(s) à cette heure — l'enregistrement reste possible`}
            </p>
            <ul className="max-h-32 list-disc overflow-y-auto pl-6">
              {conflictLines.map((line, index) => (
                <li key={index}>{line}</li>
              ))}
            </ul>
          </div>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button onClick={() => void save()}>
            {!editing && targets.length > 1 ? `Enregistrer (${targets.length} séances)` : 'Enregistrer'}
          </Button>
        </div>
      </div>
    </Modal>
  );
}
