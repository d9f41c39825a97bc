import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { Teacher } from '../../lib/documentTypes';
import { toastStore } from '../../lib/toastStore';
import { requiredProblem } from '../../lib/formTexts';
import { addFailed, changeFailed, send } from '../shared/actions';
import { officialHoursOf } from '../shared/numbers';
import { namesakeProblem } from '../shared/recordNames';
import { shortNameOf } from '../shared/shortName';
import { invalidHoursToast } from '../shared/texts';
import { useProject } from '../shared/useProject';

interface TeacherDialogProps {
  /** The teacher to change, or null for a new one. */
  teacher: Teacher | null;
  onClose: () => void;
  /** The detail page's form: the short name is typed, not made from the name. */
  typedShortName?: boolean;
}

/** "Nouvel enseignant" and "Modifier l'enseignant"; on the list the short name is made from the name. */
export function TeacherDialog({ teacher, onClose, typedShortName = false }: TeacherDialogProps) {
  const { project } = useProject();
  const [name, setName] = useState(teacher?.name ?? '');
  const [shortName, setShortName] = useState(teacher?.short_name ?? '');
  const [matricule, setMatricule] = useState(teacher?.matricule ?? '');
  const [hours, setHours] = useState(teacher?.official_hours?.toString() ?? '');
  const [subjectIds, setSubjectIds] = useState<string[]>(teacher?.subject_ids ?? []);
  const [classIds, setClassIds] = useState<string[]>(teacher?.assigned_class_ids ?? []);
  const toggle = (list: string[], id: string) =>
    list.includes(id) ? list.filter((x) => x !== id) : [...list, id];

  const trimmed = name.trim();
  const check = useFormCheck(
    [
      trimmed === '' ? requiredProblem('Nom complet') : null,
      namesakeProblem(project.teachers, trimmed, teacher?.id ?? null, 'Nom complet', 'un enseignant'),
    ].filter((problem) => problem !== null),
  );

  const save = async () => {
    if (!check.passes()) return;
    const officialHours = officialHoursOf(hours);
    if (officialHours === 'invalid') {
      toastStore.getState().push(invalidHoursToast, 'error');
      return;
    }
    const short = typedShortName ? shortName.trim() : shortNameOf(trimmed);
    const args = [trimmed, short, subjectIds, matricule.trim() || null, officialHours, classIds] as const;
    const done =
      teacher === null
        ? await send(() => commandClient.addTeacher(...args), addFailed)
        : await send(() => commandClient.updateTeacher(teacher.id, ...args), changeFailed);
    if (done) onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={teacher === null ? 'Nouvel enseignant' : "Modifier l'enseignant"}
      size="lg"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={teacher === null ? 'Ajouter' : 'Enregistrer'}
        />
      }
    >
      <div className="space-y-4">
        <div>
          <TextField label="Nom complet" value={name} onChange={setName} placeholder="Ex: Awa Diop" />
          {!typedShortName && name.trim() !== '' && (
            <p className="mt-1 text-xs text-muted">{`Nom court généré automatiquement : ${shortNameOf(name)}`}</p>
          )}
        </div>
        {typedShortName && (
          <TextField label="Nom court / initiales" value={shortName} onChange={setShortName} />
        )}
        <TextField
          label="Matricule (optionnel)"
          value={matricule}
          onChange={setMatricule}
          placeholder="Ex: ENS-0001"
        />
        <div>
          <TextField
            label="Heures officielles/semaine (optionnel)"
            type="number"
            min={0}
            value={hours}
            onChange={setHours}
            placeholder="Ex: 18"
          />
          <p className="mt-1 text-xs text-muted">
            Volume horaire statutaire de l'enseignant — comparé au total d'heures réellement affectées via ses
            activités, pour repérer les sous/sur-charges.
          </p>
        </div>
        <fieldset>
          <legend className="mb-1.5 text-sm font-medium text-secondary">Matières enseignées</legend>
          {project.subjects.length === 0 ? (
            <p className="text-sm text-muted">Ajoutez d'abord des matières pour pouvoir les affecter.</p>
          ) : (
            <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
              {project.subjects.map((subject) => (
                <CheckboxField
                  key={subject.id}
                  checked={subjectIds.includes(subject.id)}
                  onChange={() => setSubjectIds(toggle(subjectIds, subject.id))}
                  label={
                    <span className="inline-flex items-center gap-1.5">
                      <span
                        className="h-2.5 w-2.5 shrink-0 rounded-full"
                        style={{ backgroundColor: subject.color }}
                      />
                      {subject.name}
                    </span>
                  }
                />
              ))}
            </div>
          )}
        </fieldset>
        <fieldset>
          <legend className="mb-1 text-sm font-medium text-secondary">Classes assignées (optionnel)</legend>
          <p className="mb-2 text-xs text-muted">
            {typedShortName
              ? "Pré-remplit automatiquement ces classes à la création d'une activité pour cet enseignant — toujours modifiable ensuite."
              : "Pré-remplit automatiquement ces classes à la création d'une activité pour cet enseignant — toujours modifiable ensuite dans la fenêtre d'activité, et sans effet si laissé vide."}
          </p>
          {project.student_sets.length === 0 ? (
            <p className="text-sm text-muted">Ajoutez d'abord des classes pour pouvoir les assigner.</p>
          ) : (
            <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
              {project.student_sets.map((set) => (
                <CheckboxField
                  key={set.id}
                  checked={classIds.includes(set.id)}
                  onChange={() => setClassIds(toggle(classIds, set.id))}
                  label={set.name}
                />
              ))}
            </div>
          )}
        </fieldset>
      </div>
    </Modal>
  );
}
