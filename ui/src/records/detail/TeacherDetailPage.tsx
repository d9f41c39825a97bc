import { ArrowLeftRight, Clock, Gauge, ListTodo, Target } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import { IconButton } from '../../kit/IconButton';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { ActivityEditor } from '../activities/ActivityEditor';
import { weeklyHours } from '../shared/lookups';
import { noSubjectAssigned, unknownColour } from '../shared/texts';
import { useProject } from '../shared/useProject';
import { TeacherDialog } from '../teachers/TeacherDialog';
import {
  CoursesCard,
  DetailHeader,
  Figures,
  MissingRecord,
  OwnRulesCard,
  TimetableCard,
  type TimetableView,
} from './DetailParts';
import { deleteCourse, deleteRecordRule } from './detailActions';
import { ExchangeDialog } from './ExchangeDialog';
import { RecordRuleDialog } from './RecordRuleDialog';
import { rulesOfTeacher, teacherRules, usageRate } from './recordRules';
import { classNames } from './teacherExchange';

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
      <MissingRecord backLabel="Retour aux enseignants" title="Enseignant introuvable" onBack={onBack} />
    );
  }

  const assigned = lookups.assignedHours.get(teacher.id) ?? 0;
  const rate = usageRate(assigned, teacher.official_hours);
  const subjects = teacher.subject_ids.flatMap((id) => lookups.subjectById.get(id)?.name ?? []);

  return (
    <div className="space-y-6">
      <DetailHeader
        backLabel="Retour aux enseignants"
        onBack={onBack}
        title={teacher.name}
        badges={teacher.matricule ? <Badge variant="neutral">{teacher.matricule}</Badge> : null}
        line={subjects.length > 0 ? subjects.join(', ') : noSubjectAssigned}
        onEditInfo={() => setEditingInfo(true)}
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
      <OwnRulesCard
        example="Ex: indisponibilité le mercredi après-midi, ou max 1 trou par jour."
        lookups={lookups}
        rows={rules}
        onAdd={() => setRule('new')}
        onEdit={setRule}
        onDelete={(constraint) => deleteRecordRule(constraint, lookups)}
      />
      <CoursesCard
        onAdd={() => setCourse('new')}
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
        onDelete={(activity) => deleteCourse(activity, lookups.subjectById.get(activity.subject_id)?.name)}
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
