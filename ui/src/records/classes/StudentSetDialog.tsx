import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { Institution, StudentSet, StudentSetLevel } from '../../lib/documentTypes';
import type { RunStep } from '../../lib/commandRun';
import { choiceProblem, requiredProblem } from '../../lib/formTexts';
import { addFailed, changeFailed, send } from '../shared/actions';
import { namesakeProblem } from '../shared/recordNames';
import { countFieldProblem, countOf } from '../shared/numbers';

import { useProject } from '../shared/useProject';

type Kind = 'level' | 'class' | 'group';

const kindOf = (set: StudentSet): Kind =>
  set.level === 'Year' ? 'level' : set.level === 'Group' ? 'group' : 'class';

const kindButtons: { kind: Kind; label: string }[] = [
  { kind: 'level', label: 'Niveau' },
  { kind: 'class', label: 'Classe' },
  { kind: 'group', label: "Groupe d'options" },
];

const nameLabels: Record<Kind, [string, string]> = {
  level: ['Nom du niveau', 'Ex: 6ème'],
  class: ['Nom de la classe', 'Ex: 6ème A'],
  group: ['Nom du groupe', 'Ex: LV2 Espagnol'],
};

const noVacation = '';
const pupilsLabel = "Nombre d'élèves";

/** "Nouvel élément" and "Modifier": a level, a class or an option group. */
export function StudentSetDialog({ set, onClose }: { set: StudentSet | null; onClose: () => void }) {
  const { project, lookups } = useProject();
  const [kind, setKind] = useState<Kind>(set ? kindOf(set) : lookups.levels.length === 0 ? 'level' : 'class');
  const [name, setName] = useState(set?.name ?? '');
  const [levelId, setLevelId] = useState(
    set?.level !== 'Year' && set?.level !== 'Group' ? (set?.parent_id ?? '') : '',
  );
  const [members, setMembers] = useState<string[]>(set?.member_class_ids ?? []);
  const [pupils, setPupils] = useState(set ? String(set.student_count) : '40');
  const [vacation, setVacation] = useState(set?.vacation_id ?? noVacation);

  const trimmed = name.trim();
  const [nameLabel, namePlaceholder] = nameLabels[kind];
  const problems: string[] = [];
  if (kind === 'class' && levelId === '') problems.push(choiceProblem('Niveau'));
  if (trimmed === '') problems.push(requiredProblem(nameLabel));
  if (kind === 'group' && members.length === 0)
    problems.push('Cochez au moins une classe dans « Classes concernées ».');
  const twin = namesakeProblem(project.student_sets, trimmed, set?.id ?? null, nameLabel);
  if (twin !== null) problems.push(twin);
  const pupilsProblem = kind === 'level' ? null : countFieldProblem(pupilsLabel, pupils);
  if (pupilsProblem !== null) problems.push(pupilsProblem);
  const check = useFormCheck(problems);

  const save = async () => {
    if (!check.passes()) return;
    // A sub-group is edited as a class but keeps its own level.
    const level: StudentSetLevel =
      kind === 'level'
        ? 'Year'
        : kind === 'group'
          ? 'Group'
          : set?.level === 'Subgroup'
            ? 'Subgroup'
            : 'Class';
    const parent = kind === 'class' ? levelId : null;
    const count = kind === 'level' ? 0 : countOf(pupils)!;
    const memberIds = kind === 'group' ? members : [];
    const vacationId = vacation === noVacation ? null : vacation;
    const steps: RunStep[] = [];
    if (set === null) {
      let created: Institution | null = null;
      steps.push(
        async () => (created = await commandClient.addStudentSet(trimmed, parent, level, count, memberIds)),
      );
      if (kind !== 'level' && vacationId !== null) {
        steps.push(() => {
          const newest = created!.student_sets.findLast(
            (entry) => entry.name === trimmed && entry.level === level,
          );
          return commandClient.setStudentSetVacation(newest!.id, vacationId);
        });
      }
    } else {
      steps.push(() => commandClient.updateStudentSet(set.id, trimmed, parent, level, count, memberIds));
      if (kind !== 'level') steps.push(() => commandClient.setStudentSetVacation(set.id, vacationId));
    }
    if (await send(steps, set === null ? addFailed : changeFailed)) onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={set === null ? 'Nouvel élément' : 'Modifier'}
      size="md"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={set === null ? 'Ajouter' : 'Enregistrer'}
        />
      }
    >
      <div className="space-y-4">
        {set === null && (
          <div role="radiogroup" className="grid grid-cols-3 gap-2">
            {kindButtons.map((entry) => (
              <button
                key={entry.kind}
                type="button"
                role="radio"
                aria-checked={kind === entry.kind}
                disabled={
                  (entry.kind === 'class' && lookups.levels.length === 0) ||
                  (entry.kind === 'group' && lookups.classes.length === 0)
                }
                onClick={() => setKind(entry.kind)}
                className={`rounded-lg border px-3 py-2 text-sm font-medium disabled:cursor-not-allowed disabled:opacity-50 ${kind === entry.kind ? 'border-accent bg-accent/10 text-accent' : 'border-line text-secondary enabled:hover:border-accent'}`}
              >
                {entry.label}
              </button>
            ))}
          </div>
        )}
        {kind === 'class' && lookups.levels.length === 0 && (
          <p className="rounded-lg bg-warning-bg px-3 py-2 text-sm text-warning">
            Créez d'abord un niveau avant de pouvoir y ajouter une classe.
          </p>
        )}
        {kind === 'group' && (
          <p className="text-sm text-secondary">
            Ex: "LV2 Espagnol" — un groupe qui rassemble des élèves issus de plusieurs classes en parallèle
            (LV2, options...). Cochez les classes concernées ci-dessous.
          </p>
        )}
        {kind === 'class' && (
          <SelectField
            label="Niveau"
            value={levelId}
            onChange={(value) => setLevelId(String(value))}
            placeholder="Choisir un niveau"
            options={lookups.levels.map((level) => ({ value: level.id, label: level.name }))}
          />
        )}
        <TextField label={nameLabel} value={name} onChange={setName} placeholder={namePlaceholder} />
        {kind === 'group' && (
          <div>
            <p className="mb-1.5 text-sm font-medium text-secondary">Classes concernées</p>
            <div className="grid max-h-48 grid-cols-2 gap-2 overflow-y-auto rounded-lg border border-line p-3">
              {lookups.classes.map((entry) => (
                <CheckboxField
                  key={entry.id}
                  label={entry.name}
                  checked={members.includes(entry.id)}
                  onChange={(on) =>
                    setMembers(on ? [...members, entry.id] : members.filter((id) => id !== entry.id))
                  }
                />
              ))}
            </div>
          </div>
        )}
        {kind !== 'level' && (
          <TextField label={pupilsLabel} type="number" min={0} value={pupils} onChange={setPupils} />
        )}
        {kind !== 'level' && project.vacations.length > 0 && (
          <SelectField
            label="Vacation"
            value={vacation}
            onChange={(value) => setVacation(String(value))}
            options={[
              { value: noVacation, label: 'Aucune (toute la grille horaire)' },
              ...project.vacations.map((entry) => ({ value: entry.id, label: entry.name })),
            ]}
          />
        )}
      </div>
    </Modal>
  );
}
