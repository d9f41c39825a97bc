import { BookOpen, Clock, ListTodo, Pencil, ShieldCheck, Users } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { commandClient } from '../../lib/commandClient';
import type { Activity, Constraint, StudentSetLevel } from '../../lib/documentTypes';
import { ActivityEditor } from '../activities/ActivityEditor';
import { kindParts } from '../constraints/constraintFields';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { nameOr, weeklyHours } from '../shared/lookups';
import { unknownColour } from '../shared/texts';
import { useProject } from '../shared/useProject';
import {
  BackLink,
  CoursesCard,
  DetailHeader,
  Figures,
  RulesCard,
  TimetableCard,
  type TimetableView,
} from './DetailParts';
import { RecordRuleDialog } from './RecordRuleDialog';
import { recordRule, recordRuleSummary, rulesOfSet, setRules } from './recordRules';
import { SetInfoDialog } from './SetInfoDialog';

const levelNames: Record<StudentSetLevel, string> = {
  Year: 'Niveau',
  Class: 'Classe',
  Group: "Groupe d'options",
  Subgroup: 'Sous-groupe',
};

/** One class, level or group: identity, figures, own rules and courses. */
export function ClassDetailPage({
  classId,
  timetable,
  onBack,
}: {
  classId: string;
  timetable: TimetableView;
  onBack: () => void;
}) {
  const { project, lookups } = useProject();
  const set = lookups.setById.get(classId);
  const [editingInfo, setEditingInfo] = useState(false);
  const [rule, setRule] = useState<Constraint | 'new' | null>(null);
  const [course, setCourse] = useState<Activity | 'new' | null>(null);
  const courses = useMemo(
    () => project.activities.filter((activity) => activity.student_set_ids.includes(classId)),
    [project, classId],
  );
  const rules = useMemo(() => rulesOfSet(project.constraints, classId), [project, classId]);

  if (!set) {
    return (
      <div className="space-y-4">
        <BackLink label="Retour aux classes" onBack={onBack} />
        <EmptyState title="Classe introuvable" />
      </div>
    );
  }

  const hours = courses.reduce((sum, activity) => sum + weeklyHours(activity), 0);
  const subjects = new Set(courses.map((activity) => activity.subject_id)).size;
  const teachers = new Set(courses.flatMap((activity) => activity.teacher_ids)).size;

  const removeRule = (constraint: Constraint) => {
    if (!confirmDelete(`Supprimer la contrainte ${quotedName(recordRuleSummary(constraint.kind, lookups))}`))
      return;
    void send(() => commandClient.deleteConstraint(constraint.id), deleteFailed);
  };
  const removeCourse = (activity: Activity) => {
    if (
      !confirmDelete(
        `Supprimer l'activité ${quotedName(lookups.subjectById.get(activity.subject_id)?.name ?? 'activité')}`,
      )
    )
      return;
    void send(() => commandClient.deleteActivity(activity.id), deleteFailed);
  };

  return (
    <div className="space-y-6">
      <BackLink label="Retour aux classes" onBack={onBack} />
      <DetailHeader
        title={set.name}
        badges={<Badge variant="neutral">{levelNames[set.level]}</Badge>}
        line={set.student_count > 0 ? `${set.student_count} élèves` : ''}
        action={
          <Button variant="secondary" onClick={() => setEditingInfo(true)}>
            <Pencil size={16} aria-hidden="true" /> Modifier les informations
          </Button>
        }
      />
      <Figures
        figures={[
          { label: 'Heures programmées', value: `${hours}h`, icon: Clock },
          { label: 'Matières', value: String(subjects), icon: BookOpen },
          { label: 'Enseignants', value: String(teachers), icon: Users },
          { label: 'Activités', value: String(courses.length), icon: ListTodo },
        ]}
      />
      <RulesCard
        title="Contraintes applicables"
        icon={ShieldCheck}
        accent="#e34948"
        addLabel="Ajouter une contrainte"
        onAdd={() => setRule('new')}
        emptyTitle="Aucune contrainte"
        emptyText="Ex: indisponibilité le vendredi après-midi, ou max 6 heures par jour."
        rows={rules}
        label={(constraint) => recordRule(kindParts(constraint.kind).name)?.label}
        summary={(constraint) => recordRuleSummary(constraint.kind, lookups)}
        onEdit={setRule}
        onDelete={removeRule}
      />
      <CoursesCard
        title="Activités"
        onAdd={() => setCourse('new')}
        emptyTitle="Aucune activité"
        emptyText="Ajoutez une activité directement depuis cette page, sans passer par la page Activités."
        rows={courses}
        describe={(activity) => {
          const subject = lookups.subjectById.get(activity.subject_id);
          const names = activity.teacher_ids.map((id) => nameOr(lookups.teacherById, id)).join(', ');
          return {
            dot: subject?.color ?? unknownColour,
            title: subject?.name ?? '?',
            line: `${weeklyHours(activity)}h/semaine${names ? ` — ${names}` : ''}`,
          };
        }}
        onEdit={setCourse}
        onDelete={removeCourse}
      />
      <TimetableCard view={timetable} entity={{ entityId: set.id, kind: 'class', entityName: set.name }} />
      {editingInfo && <SetInfoDialog set={set} onClose={() => setEditingInfo(false)} />}
      {rule !== null && (
        <RecordRuleDialog
          rules={setRules}
          owner="student_set_id"
          ownerId={set.id}
          courses={courses}
          constraint={rule === 'new' ? null : rule}
          onClose={() => setRule(null)}
        />
      )}
      <ActivityEditor
        open={course !== null}
        activity={course === 'new' ? null : course}
        prefillSetIds={[set.id]}
        onClose={() => setCourse(null)}
      />
    </div>
  );
}
