import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import type { Activity, Constraint, ConstraintKindName } from '../../lib/documentTypes';
import { SlotTable } from '../shared/SlotTable';
import { useProject } from '../shared/useProject';
import {
  chooseRecordRule,
  courseName,
  newRecordRuleForm,
  recordRule,
  recordRuleForm,
  recordRuleKind,
  recordRuleProblems,
  type OwnerField,
  type RecordRule,
} from './recordRules';
import { saveRecordRule } from './detailActions';

interface RecordRuleDialogProps {
  /** The kinds the page offers, the first one for a new rule. */
  rules: readonly RecordRule[];
  owner: OwnerField;
  ownerId: string;
  /** A teacher's subjects, for the subject preference. */
  subjectIds?: readonly string[];
  courses: Activity[];
  constraint: Constraint | null;
  onClose: () => void;
}

/** "Nouvelle contrainte" / "Modifier la contrainte" on a teacher's or a class's page, with its own kinds. */
export function RecordRuleDialog({
  rules,
  owner,
  ownerId,
  subjectIds = [],
  courses,
  constraint,
  onClose,
}: RecordRuleDialogProps) {
  const { project, lookups } = useProject();
  const [form, setForm] = useState(() =>
    constraint ? recordRuleForm(constraint) : chooseRecordRule(newRecordRuleForm, rules[0].name),
  );
  const rule = recordRule(form.name)!;
  const kind = recordRuleKind(form, ownerId, owner);
  const subjects = subjectIds.flatMap((id) => lookups.subjectById.get(id) ?? []);
  const setIds = [...new Set(courses.flatMap((course) => course.student_set_ids))].filter((id) =>
    lookups.setById.has(id),
  );
  const courseOptions = courses.map((course) => ({ value: course.id, label: courseName(course, lookups) }));

  const check = useFormCheck(recordRuleProblems(form));

  const save = async () => {
    if (!check.passes() || kind === null) return;
    const draft = { kind, is_hard: form.hard };
    if (await saveRecordRule(constraint, draft)) onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={constraint ? 'Modifier la contrainte' : 'Nouvelle contrainte'}
      size="xl"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={constraint ? 'Enregistrer' : 'Ajouter'}
        />
      }
    >
      <div className="space-y-4">
        <div>
          <SelectField
            label="Type de contrainte"
            value={form.name}
            onChange={(value) => setForm(chooseRecordRule(form, value as ConstraintKindName))}
            options={rules.map((entry) => ({ value: entry.name, label: entry.label }))}
          />
          <p className="mt-1 text-xs text-muted">{rule.description}</p>
        </div>
        {rule.extra === 'subject' && (
          <SelectField
            label="Matière"
            value={form.subjectId}
            placeholder={subjects.length === 0 ? "Cet enseignant n'a aucune matière assignée" : 'Choisir...'}
            onChange={(value) => setForm({ ...form, subjectId: String(value) })}
            options={subjects.map((subject) => ({ value: subject.id, label: subject.name }))}
          />
        )}
        {rule.extra === 'set' && (
          <SelectField
            label="Classe / groupe"
            value={form.setId}
            placeholder={setIds.length === 0 ? "Cet enseignant n'a aucune classe" : 'Choisir...'}
            onChange={(value) => setForm({ ...form, setId: String(value) })}
            options={setIds.map((id) => ({ value: id, label: lookups.setById.get(id)!.name }))}
          />
        )}
        {rule.extra === 'activities' &&
          (courses.length < 2 ? (
            <p className="text-sm text-warning">
              Il faut au moins 2 activités pour cet enseignant pour créer cette contrainte.
            </p>
          ) : (
            <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
              <SelectField
                label="Activité A"
                value={form.activityA}
                placeholder="Choisir..."
                onChange={(value) => setForm({ ...form, activityA: String(value) })}
                options={courseOptions}
              />
              <SelectField
                label="Activité B"
                value={form.activityB}
                placeholder="Choisir..."
                onChange={(value) => setForm({ ...form, activityB: String(value) })}
                options={courseOptions.filter((option) => option.value !== form.activityA)}
              />
            </div>
          ))}
        {rule.slots && (
          <SlotTable
            title={rule.slots}
            grid={project.time_grid}
            slots={form.slots}
            onChange={(slots) => setForm({ ...form, slots })}
          />
        )}
        {rule.number && (
          <TextField
            label={rule.number.label}
            type="number"
            min={0}
            value={form.number}
            onChange={(number) => setForm({ ...form, number })}
          />
        )}
        {rule.hardBox && (
          <CheckboxField
            label="Contrainte dure (le générateur essaiera très fortement de la respecter)"
            checked={form.hard}
            onChange={(hard) => setForm({ ...form, hard })}
          />
        )}
      </div>
    </Modal>
  );
}
