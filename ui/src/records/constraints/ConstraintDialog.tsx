import { useState } from 'react';

import { CheckboxField } from '../../kit/CheckboxField';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { Constraint } from '../../lib/documentTypes';
import { addFailed, changeFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import type { RuleValues } from './constraintFields';
import {
  chooseDomain,
  chooseKind,
  constraintProblems,
  constraintsToSend,
  formForConstraint,
  newConstraintForm,
  targetEntries,
  type ConstraintFormState,
} from './constraintForm';
import { domains, kindRow, kindsOfDomain } from './constraintKinds';
import { activityDescription } from './constraintSummary';
import { SlotTable } from '../shared/SlotTable';
import { TargetsField } from './TargetsField';

function Step({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="space-y-3">
      <h3 className="text-sm font-semibold text-primary">{title}</h3>
      {children}
    </section>
  );
}

/** "Nouvelle contrainte" and "Modifier la contrainte": domain, rule, then its parameters. */
export function ConstraintDialog({
  constraint,
  onClose,
}: {
  constraint: Constraint | null;
  onClose: () => void;
}) {
  const { project, lookups } = useProject();
  const editing = constraint !== null;
  const [form, setForm] = useState<ConstraintFormState>(() =>
    constraint ? formForConstraint(constraint) : newConstraintForm,
  );
  const row = kindRow(form.kind);
  const setValues = (change: Partial<RuleValues>) =>
    setForm({ ...form, values: { ...form.values, ...change } });
  const teachingPeriods = project.time_grid.periods.flatMap((period, index) =>
    period.is_break ? [] : [{ value: index, label: period.label }],
  );

  const check = useFormCheck(constraintProblems(form, editing, lookups));

  const save = async () => {
    const drafts = constraintsToSend(form, editing, lookups);
    if (!check.passes() || drafts === null) return;
    const done = constraint
      ? await send(() => commandClient.updateConstraint(constraint.id, drafts[0]), changeFailed)
      : await send(
          drafts.map((draft) => () => commandClient.addConstraint(draft)),
          addFailed,
        );
    if (done) onClose();
  };

  const activityOptions = project.activities.map((activity) => ({
    value: activity.id,
    label: activityDescription(activity, lookups),
  }));
  const target = row?.target ?? 'none';
  const entries = targetEntries(target, lookups, project);

  return (
    <Modal
      open
      onClose={onClose}
      title={editing ? 'Modifier la contrainte' : 'Nouvelle contrainte'}
      size="2xl"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={editing ? 'Enregistrer' : 'Ajouter'}
        />
      }
    >
      <div className="space-y-6">
        <Step title="1. Domaine">
          <div className="grid grid-cols-3 gap-2 sm:grid-cols-6">
            {domains.map((domain) => {
              const Icon = domain.icon;
              return (
                <button
                  key={domain.key}
                  type="button"
                  role="radio"
                  aria-checked={form.domain === domain.key}
                  onClick={() => setForm(chooseDomain(form, domain.key))}
                  className={`flex flex-col items-center gap-1 rounded-lg border px-2 py-2 text-xs font-medium ${form.domain === domain.key ? 'border-accent bg-accent/10 text-accent' : 'border-line text-secondary hover:border-accent'}`}
                >
                  <Icon size={18} aria-hidden="true" />
                  {domain.label}
                </button>
              );
            })}
          </div>
          <p className="text-xs text-muted">{domains.find((domain) => domain.key === form.domain)?.hint}</p>
        </Step>
        <Step title="2. Règle">
          <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
            {kindsOfDomain(form.domain).map((kind) => (
              <button
                key={kind.name}
                type="button"
                role="radio"
                aria-checked={form.kind === kind.name}
                onClick={() => setForm(chooseKind(form, kind.name))}
                className={`rounded-lg border px-3 py-2 text-left ${form.kind === kind.name ? 'border-accent bg-accent/10' : 'border-line hover:border-accent'}`}
              >
                <span className="block text-sm font-medium text-primary">{kind.label}</span>
                <span className="line-clamp-2 text-xs text-secondary">{kind.description}</span>
              </button>
            ))}
          </div>
        </Step>
        {row && (
          <Step title="3. Paramètres">
            {target === 'subjects' && (
              <div>
                <p className="mb-2 text-sm font-medium text-secondary">Matières concernées</p>
                <div className="grid grid-cols-2 gap-1.5 sm:grid-cols-3">
                  {project.subjects.map((subject) => (
                    <CheckboxField
                      key={subject.id}
                      label={subject.name}
                      checked={form.values.subjectIds.includes(subject.id)}
                      onChange={(on) =>
                        setValues({
                          subjectIds: on
                            ? [...form.values.subjectIds, subject.id]
                            : form.values.subjectIds.filter((id) => id !== subject.id),
                        })
                      }
                    />
                  ))}
                </div>
              </div>
            )}
            {target === 'activityPair' && (
              <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
                <SelectField
                  label="Activité A"
                  value={form.values.activityA}
                  placeholder="Choisir..."
                  onChange={(value) => setValues({ activityA: String(value) })}
                  options={activityOptions}
                />
                <SelectField
                  label="Activité B"
                  value={form.values.activityB}
                  placeholder="Choisir..."
                  onChange={(value) => setValues({ activityB: String(value) })}
                  options={activityOptions.filter((option) => option.value !== form.values.activityA)}
                />
              </div>
            )}
            {['teacher', 'studentSet', 'room', 'subject'].includes(target) ? (
              editing ? (
                <SelectField
                  label="Cible"
                  value={form.targetId}
                  placeholder="Choisir..."
                  onChange={(value) => setForm({ ...form, targetId: String(value) })}
                  options={entries
                    .filter((entry) => !entry.isLevel)
                    .map((entry) => ({ value: entry.key, label: entry.label }))}
                />
              ) : (
                <TargetsField
                  entries={entries}
                  ticked={form.targets}
                  lookups={lookups}
                  onChange={(targets) => setForm({ ...form, targets })}
                />
              )
            ) : null}
            {row.day && (
              <SelectField
                label="Jour"
                value={form.values.day}
                onChange={(value) => setValues({ day: Number(value) })}
                options={project.time_grid.days.map((day, index) => ({ value: index, label: day }))}
              />
            )}
            {row.period && (
              <SelectField
                label={row.period.label}
                value={form.values.period}
                placeholder="Choisir..."
                onChange={(value) => setValues({ period: Number(value) })}
                options={teachingPeriods}
              />
            )}
            {row.slots && (
              <SlotTable
                title={row.slots}
                grid={project.time_grid}
                slots={form.values.slots}
                onChange={(slots) => setValues({ slots })}
              />
            )}
            {row.number && (
              <TextField
                label={row.number.label}
                type="number"
                min={0}
                value={form.values.number}
                onChange={(number) => setValues({ number })}
              />
            )}
            {row.hardBox && (
              <CheckboxField
                label="Contrainte dure (le générateur essaiera très fortement de la respecter)"
                checked={form.hard}
                onChange={(hard) => setForm({ ...form, hard })}
              />
            )}
          </Step>
        )}
      </div>
    </Modal>
  );
}
