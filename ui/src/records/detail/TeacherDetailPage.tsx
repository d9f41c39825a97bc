import { ArrowLeftRight, Clock, Gauge, ListTodo, Pencil, ShieldCheck, Target } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { ActivityEditor } from '../activities/ActivityEditor';
import { kindParts } from '../constraints/constraintFields';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { weeklyHours } from '../shared/lookups';
import { noSubjectAssigned, unknownColour } from '../shared/texts';
import { useProject } from '../shared/useProject';
import { TeacherDialog } from '../teachers/TeacherDialog';
import {
  BackLink,
  CoursesCard,
  DetailHeader,
  Figures,
  RulesCard,
  TimetableCard,
  type TimetableView,
} from './DetailParts';
import { ExchangeDialog } from './ExchangeDialog';
import { RecordRuleDialog } from './RecordRuleDialog';
import { classNames } from './teacherExchange';
import { rulesOfTeacher, recordRule, teacherRules, recordRuleSummary, usageRate } from './recordRules';

/** One teacher: identity, figures, own rules and courses. */
export function TeacherDetailPage({
  teacherId,
  timetable,
  onBack,
}: {
  teacherId: string;
  timetable: TimetableView;
  onBack: () => void;
}) {
  const { project, lookups } = useProject();
  const teacher = lookups.teacherById.get(teacherId);
  const [editingInfo, setEditingInfo] = useState(false);
  const [rule, setRule] = useState<Constraint | 'new' | null>(null);
  const [course, setCourse] = useState<Activity | 'new' | null>(null);
  const [exchanged, setExchanged] = useState<Activity | null>(null);
  const courses = useMemo(() => lookups.activitiesOfTeacher.get(teacherId) ?? [], [lookups, teacherId]);
  const rules = useMemo(
    () => rulesOfTeacher(project.constraints, teacherId, new Set(courses.map((entry) => entry.id))),
    [project, teacherId, courses],
  );

  if (!teacher) {
    return (
      <div className="space-y-4">
        <BackLink label="Retour aux enseignants" onBack={onBack} />
        <EmptyState title="Enseignant introuvable" />
      </div>
    );
  }

  const assigned = lookups.assignedHours.get(teacher.id) ?? 0;
  const rate = usageRate(assigned, teacher.official_hours);
  const subjects = teacher.subject_ids.flatMap((id) => lookups.subjectById.get(id)?.name ?? []);

  const removeRule = (constraint: Constraint) => {
    const summary = recordRuleSummary(constraint.kind, lookups);
    if (!confirmDelete(`Supprimer la contrainte ${quotedName(summary)}`)) return;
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
      <BackLink label="Retour aux enseignants" onBack={onBack} />
      <DetailHeader
        title={teacher.name}
        badges={teacher.matricule ? <Badge variant="neutral">{teacher.matricule}</Badge> : null}
        line={subjects.length > 0 ? subjects.join(', ') : noSubjectAssigned}
        action={
          <Button variant="secondary" onClick={() => setEditingInfo(true)}>
            <Pencil size={16} aria-hidden="true" /> Modifier les informations
          </Button>
        }
      />
      <Figures
        figures={[
          { label: 'Heures assignées', value: `${assigned}h`, icon: Clock },
          {
            label: 'Heures officielles',
            value: teacher.official_hours === null ? '—' : `${teacher.official_hours}h`,
            icon: Target,
          },
          {
            label: "Taux d'utilisation",
            value: rate.text,
            icon: Gauge,
            colour: rate.text === '—' ? undefined : rate.over ? '#e34948' : '#008300',
          },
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
        emptyText="Ex: indisponibilité le mercredi après-midi, ou max 1 trou par jour."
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
          return {
            dot: subject?.color ?? unknownColour,
            title: subject?.name ?? '?',
            line: `${classNames(activity, lookups)} · ${weeklyHours(activity)}h/semaine`,
          };
        }}
        rowAction={(activity) => (
          <IconButton
            icon={ArrowLeftRight}
            size="sm"
            title="Permuter avec un autre enseignant (même discipline et même volume horaire)"
            onClick={() => setExchanged(activity)}
          />
        )}
        onEdit={setCourse}
        onDelete={removeCourse}
      />
      <TimetableCard
        view={timetable}
        entity={{ entityId: teacher.id, kind: 'teacher', entityName: teacher.name }}
      />
      {exchanged !== null && (
        <ExchangeDialog teacher={teacher} activity={exchanged} onClose={() => setExchanged(null)} />
      )}
      {editingInfo && (
        <TeacherDialog teacher={teacher} typedShortName onClose={() => setEditingInfo(false)} />
      )}
      {rule !== null && (
        <RecordRuleDialog
          rules={teacherRules}
          owner="teacher_id"
          ownerId={teacher.id}
          subjectIds={teacher.subject_ids}
          courses={courses}
          constraint={rule === 'new' ? null : rule}
          onClose={() => setRule(null)}
        />
      )}
      <ActivityEditor
        open={course !== null}
        activity={course === 'new' ? null : course}
        prefillTeacherIds={[teacher.id]}
        onClose={() => setCourse(null)}
      />
    </div>
  );
}
