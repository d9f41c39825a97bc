import { BookOpen, Clock, ListTodo, Users } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import type { Activity, Constraint, StudentSetLevel } from '../../lib/documentTypes';
import { ActivityEditor } from '../activities/ActivityEditor';
import { nameOr, weeklyHours } from '../shared/lookups';
import { unknownColour } from '../shared/texts';
import { useProject } from '../shared/useProject';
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
import { RecordRuleDialog } from './RecordRuleDialog';
import { rulesOfSet, setRules } from './recordRules';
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
    return <MissingRecord backLabel="Retour aux classes" title="Classe introuvable" onBack={onBack} />;
  }

  const hours = courses.reduce((sum, activity) => sum + weeklyHours(activity), 0);
  const subjects = new Set(courses.map((activity) => activity.subject_id)).size;
  const teachers = new Set(courses.flatMap((activity) => activity.teacher_ids)).size;

  return (
    <div className="space-y-6">
      <DetailHeader
        backLabel="Retour aux classes"
        onBack={onBack}
        title={set.name}
        badges={<Badge variant="neutral">{levelNames[set.level]}</Badge>}
        line={set.student_count > 0 ? `${set.student_count} élèves` : ''}
        onEditInfo={() => setEditingInfo(true)}
      />
      <Figures
        figures={[
          { label: 'Heures programmées', value: `${hours}h`, icon: Clock },
          { label: 'Matières', value: String(subjects), icon: BookOpen },
          { label: 'Enseignants', value: String(teachers), icon: Users },
          { label: 'Activités', value: String(courses.length), icon: ListTodo },
        ]}
      />
      <OwnRulesCard
        example="Ex: indisponibilité le vendredi après-midi, ou max 6 heures par jour."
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
          const names = activity.teacher_ids.map((id) => nameOr(lookups.teacherById, id)).join(', ');
          return {
            dot: subject?.color ?? unknownColour,
            title: subject?.name ?? '?',
            line: `${weeklyHours(activity)}h/semaine${names ? ` — ${names}` : ''}`,
          };
        }}
        onEdit={setCourse}
        onDelete={(activity) => deleteCourse(activity, lookups.subjectById.get(activity.subject_id)?.name)}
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
