import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { Institution, SurveillanceSession, SurveillantKind } from '../../lib/documentTypes';
import {
  constraintOf,
  constraintTypeOptions,
  emptyConstraintForm,
  type ConstraintType,
} from './constraintForm';
import {
  className,
  classesOf,
  disciplineName,
  disciplineOptions,
  levelsOf,
  poolChoices,
  poolOptions,
} from '../lookups';
import { sendChange, toastError } from '../sendCommand';
import { frenchDate } from '../../lib/frenchFigures';

interface ConstraintDialogProps {
  project: Institution;
  /** The chosen period's sessions, for an unavailability. */
  sessions: readonly SurveillanceSession[];
  onClose: () => void;
}

/** "Nouvelle préférence": one of the seven invigilation rules. */
export function ConstraintDialog({ project, sessions, onClose }: ConstraintDialogProps) {
  const [form, setForm] = useState(emptyConstraintForm);
  const change = (fields: Partial<typeof form>) => setForm((current) => ({ ...current, ...fields }));
  const isPreference = ['SubjectPreference', 'ClassPreference', 'RoomPreference'].includes(form.type);
  const toggleSession = (id: string) =>
    change({
      sessionIds: form.sessionIds.includes(id)
        ? form.sessionIds.filter((s) => s !== id)
        : [...form.sessionIds, id],
    });

  const save = async () => {
    const choice = constraintOf(form);
    if ('error' in choice) {
      toastError(choice.error);
      return;
    }
    if (await sendChange(() => commandClient.addSurveillanceConstraint(choice.kind, choice.isHard)))
      onClose();
  };

  return (
    <Modal open onClose={onClose} title="Nouvelle préférence" size="lg">
      <div className="flex flex-col gap-4">
        <SelectField
          label="Type"
          value={form.type}
          onChange={(value) => change({ type: value as ConstraintType })}
          options={constraintTypeOptions}
        />
        {form.type === 'RequiredSurveillants' ? (
          <>
            <SelectField
              label="Classe ou niveau"
              value={form.studentSetId || null}
              onChange={(value) => change({ studentSetId: String(value) })}
              options={[
                ...levelsOf(project).map((set) => ({ value: set.id, label: `Niveau ${set.name}` })),
                ...classesOf(project).map((set) => ({ value: set.id, label: set.name })),
              ]}
            />
            <TextField
              label="Surveillants par séance"
              type="number"
              min={1}
              value={form.number}
              onChange={(number) => change({ number })}
            />
          </>
        ) : (
          <div className="grid grid-cols-2 gap-3">
            <SelectField
              label="Vivier"
              value={form.pool}
              onChange={(value) => change({ pool: value as SurveillantKind, personId: '' })}
              options={poolChoices}
            />
            <SelectField
              label="Personne"
              value={form.personId || null}
              onChange={(value) => change({ personId: String(value) })}
              options={poolOptions(project, form.pool)}
            />
          </div>
        )}
        {form.type === 'MaxPerDay' && (
          <TextField
            label="Séances au maximum par jour"
            type="number"
            min={1}
            value={form.number}
            onChange={(number) => change({ number })}
          />
        )}
        {form.type === 'MaxAssignments' && (
          <TextField
            label="Nombre maximum de séances"
            type="number"
            min={1}
            value={form.number}
            onChange={(number) => change({ number })}
          />
        )}
        {isPreference && (
          <SelectField
            label="Sens de la préférence"
            value={form.prefer ? 'prefer' : 'avoid'}
            onChange={(value) => change({ prefer: value === 'prefer' })}
            options={[
              { value: 'avoid', label: 'Éviter' },
              { value: 'prefer', label: 'Préférer' },
            ]}
          />
        )}
        {form.type === 'SubjectPreference' && (
          <SelectField
            label="Discipline"
            value={form.subjectId || null}
            onChange={(value) => change({ subjectId: String(value) })}
            options={disciplineOptions(project)}
          />
        )}
        {form.type === 'ClassPreference' && (
          <SelectField
            label="Classe"
            value={form.studentSetId || null}
            onChange={(value) => change({ studentSetId: String(value) })}
            options={project.student_sets.map((set) => ({ value: set.id, label: set.name }))}
          />
        )}
        {form.type === 'RoomPreference' && (
          <SelectField
            label="Salle"
            value={form.roomId || null}
            onChange={(value) => change({ roomId: String(value) })}
            options={project.rooms.map((room) => ({ value: room.id, label: room.name }))}
          />
        )}
        {form.type === 'NotAvailable' && (
          <fieldset>
            <legend className="mb-1.5 text-sm font-medium text-secondary">Séances concernées</legend>
            {sessions.length === 0 ? (
              <p className="text-sm text-muted">Aucune séance dans la période sélectionnée.</p>
            ) : (
              <div className="flex max-h-60 flex-col gap-1.5 overflow-y-auto">
                {sessions.map((session) => (
                  <label key={session.id} className="flex items-center gap-2 text-sm text-primary">
                    <input
                      type="checkbox"
                      checked={form.sessionIds.includes(session.id)}
                      onChange={() => toggleSession(session.id)}
                    />
                    {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)} (${frenchDate(session.date)} ${session.start_time})`}
                  </label>
                ))}
              </div>
            )}
          </fieldset>
        )}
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
