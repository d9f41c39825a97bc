import { useState } from 'react';

import { Button } from '../../kit/Button';
import { FormFooter } from '../../kit/FormFooter';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { useFormCheck } from '../../kit/useFormCheck';
import { commandClient } from '../../lib/commandClient';
import type { RunStep } from '../../lib/commandRun';
import { confirmBox } from '../../lib/confirmBox';
import type { Activity, Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { addFailed, changeFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { blocksOfForm, lockQuestion } from './activityBlocks';
import {
  asksTeaching,
  continueForm,
  formOfActivity,
  groupedRooms,
  isGrouped,
  newActivityForm,
  toggleTeacher,
  withAutoFill,
  type ActivityForm,
  type StartingPoint,
} from './activityForm';
import {
  activityInput,
  duplicateQuestion,
  editorProblems,
  findDuplicate,
  groupedInputs,
  newGroupId,
} from './activitySave';
import { SetsSection, SubjectSection, TeachersSection, type SectionProps } from './ChoiceSections';
import { CuttingSection } from './CuttingSection';
import { RoomsSection } from './RoomsSection';
import { TeachingChoice } from './TeachingChoice';

export interface ActivityEditorProps {
  open: boolean;
  onClose: () => void;
  /** Receives the project answered, once it is in the store. */
  onSaved?: (project: Institution) => void;
  activity?: Activity | null;
  prefillTeacherIds?: readonly string[];
  prefillSetIds?: readonly string[];
}

const starts: { value: StartingPoint; label: string; help: string }[] = [
  {
    value: 'teacher',
    label: 'Enseignant',
    help: "Partez de l'enseignant, puis affinez la matière et la ou les classes.",
  },
  {
    value: 'subject',
    label: 'Discipline',
    help: "Partez de la discipline, puis choisissez un enseignant qui l'enseigne et la ou les classes.",
  },
  {
    value: 'class',
    label: 'Classe',
    help: "Partez de la classe, puis choisissez la discipline et l'enseignant.",
  },
];

/** The one dialog that creates and changes courses; the pages that open it keep it mounted only while open. */
export function ActivityEditor(props: ActivityEditorProps) {
  if (!props.open) return null;
  return <OpenEditor key={props.activity?.id ?? 'new'} {...props} />;
}

function OpenEditor({
  onClose,
  onSaved,
  activity = null,
  prefillTeacherIds = [],
  prefillSetIds = [],
}: ActivityEditorProps) {
  const { project, lookups } = useProject();
  const creating = activity === null;
  const [form, setForm] = useState<ActivityForm>(() =>
    activity ? formOfActivity(activity) : newActivityForm(project, lookups, prefillTeacherIds, prefillSetIds),
  );
  const [saving, setSaving] = useState(false);
  const grouped = isGrouped(form, creating);
  const refill = (next: ActivityForm) => setForm(withAutoFill(next, project, lookups, creating));
  const toggle = (list: string[], id: string) =>
    list.includes(id) ? list.filter((e) => e !== id) : [...list, id];

  const check = useFormCheck(editorProblems(form, grouped, lookups));
  const blocks = () => blocksOfForm(form, activity?.blocks ?? []);

  const finish = (answer: Institution | null) => {
    if (answer !== null) onSaved?.(answer);
  };
  const latest = () => projectStore.getState().institution;

  const run = async (steps: RunStep[], prefix: string) => {
    setSaving(true);
    const done = await send(steps, prefix);
    setSaving(false);
    if (done) finish(latest());
    return done;
  };

  const confirmChecks = async (): Promise<boolean> => {
    const duplicate = findDuplicate(form, project, activity);
    if (
      duplicate &&
      !(await confirmBox(duplicateQuestion(duplicate, lookups), { confirmLabel: 'Enregistrer' }))
    ) {
      return false;
    }
    if (activity) {
      const question = lockQuestion(activity.blocks, blocks());
      if (question !== null && !(await confirmBox(question, { confirmLabel: 'Enregistrer' }))) return false;
    }
    return true;
  };

  const save = async () => {
    if (saving || !check.passes()) return;
    if (grouped) {
      const groupId = form.optionGroup.trim() || newGroupId();
      const inputs = groupedInputs(form, blocks(), groupId, groupedRooms(form, project));
      if (
        await run(
          inputs.map((input) => () => commandClient.addActivity(input)),
          addFailed,
        )
      )
        onClose();
      return;
    }
    if (!(await confirmChecks())) return;
    const input = activityInput(form, blocks());
    const done = activity
      ? await run([() => commandClient.updateActivity(activity.id, input)], changeFailed)
      : await run([() => commandClient.addActivity(input)], addFailed);
    if (done) onClose();
  };

  const saveAndContinue = async () => {
    if (saving || grouped || !check.passes()) return;
    const duplicate = findDuplicate(form, project, null);
    if (duplicate && !(await confirmBox(duplicateQuestion(duplicate, lookups), { confirmLabel: 'Ajouter' })))
      return;
    if (await run([() => commandClient.addActivity(activityInput(form, blocks()))], addFailed)) {
      setForm(continueForm(form));
    }
  };

  const section: SectionProps = { form, project, lookups, creating, grouped };
  const teachers = (
    <TeachersSection
      key="teachers"
      {...section}
      onToggle={(id) => refill(toggleTeacher(form, id, project, lookups))}
    />
  );
  const subject = (
    <SubjectSection
      key="subject"
      {...section}
      onSubject={(subjectId) => refill({ ...form, subjectId })}
      onTeacherSubject={(teacherId, subjectId) =>
        setForm({ ...form, subjectByTeacher: { ...form.subjectByTeacher, [teacherId]: subjectId } })
      }
    />
  );
  const sets = (
    <SetsSection
      key="sets"
      {...section}
      onToggle={(id) => refill({ ...form, setIds: toggle(form.setIds, id) })}
    />
  );
  const order =
    form.start === 'teacher'
      ? [teachers, subject, sets]
      : form.start === 'subject'
        ? [subject, teachers, sets]
        : [sets, subject, teachers];

  return (
    <Modal
      open
      onClose={onClose}
      title={creating ? 'Nouvelle activité' : "Modifier l'activité"}
      size="xl"
      footer={
        <FormFooter
          problems={check.shown}
          onCancel={onClose}
          onSave={() => void save()}
          saveLabel={creating ? 'Ajouter' : 'Enregistrer'}
          saving={saving}
        >
          {creating && !grouped && (
            <Button variant="secondary" disabled={saving} onClick={() => void saveAndContinue()}>
              Ajouter et continuer
            </Button>
          )}
        </FormFooter>
      }
    >
      <div className="space-y-5">
        {creating && (
          <div>
            <div role="radiogroup" className="grid grid-cols-3 gap-2">
              {starts.map((entry) => (
                <button
                  key={entry.value}
                  type="button"
                  role="radio"
                  aria-checked={form.start === entry.value}
                  onClick={() => setForm({ ...form, start: entry.value })}
                  className={`rounded-lg border px-3 py-2 text-sm font-medium ${form.start === entry.value ? 'border-accent bg-accent/10 text-accent' : 'border-line text-secondary hover:border-accent'}`}
                >
                  {entry.label}
                </button>
              ))}
            </div>
            <p className="mt-2 text-xs text-muted">
              {starts.find((entry) => entry.value === form.start)?.help}
            </p>
          </div>
        )}
        {order}
        {asksTeaching(form, creating) && <TeachingChoice form={form} onChange={refill} />}
        <RoomsSection {...section} onChange={setForm} />
        <TextField
          label="Nombre total d'heures par semaine"
          type="number"
          min={1}
          value={form.totalHours}
          onChange={(totalHours) => setForm({ ...form, totalHours, hoursTyped: true })}
        />
        <div>
          <TextField
            label="Groupe d'options (optionnel)"
            value={form.optionGroup}
            onChange={(optionGroup) => refill({ ...form, optionGroup })}
            placeholder="Ex: lv2-6eme"
          />
          <p className="mt-1 text-xs text-muted">
            Donnez le même identifiant à plusieurs activités (ex: Espagnol LV2 et Allemand LV2) pour forcer le
            générateur à les placer exactement au même créneau — le cas des options qui regroupent des élèves
            de plusieurs classes en parallèle.
            {grouped &&
              ` En création groupée, laissez ce champ vide : un identifiant commun sera généré automatiquement pour synchroniser les ${form.teacherIds.length} activités sur le même créneau.`}
          </p>
        </div>
        <CuttingSection form={form} onChange={setForm} />
      </div>
    </Modal>
  );
}
