import { CalendarClock, Clock, Gauge, School, ShieldOff } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { ActivityEditor } from '../activities/ActivityEditor';
import { kindParts } from '../constraints/constraintFields';
import { RoomDialog } from '../rooms/RoomDialog';
import { nameOr, weeklyHours } from '../shared/lookups';
import { useProject } from '../shared/useProject';
import {
  CoursesCard,
  DetailHeader,
  Figures,
  MissingRecord,
  RulesCard,
  TimetableCard,
  type TimetableView,
} from './DetailParts';
import { deleteCourse, deleteRecordRule } from './detailActions';
import { recordRuleSummary } from './recordRules';
import { roomFigures } from './roomFigures';
import { RoomRuleDialog } from './RoomRuleDialog';

/** One room: identity, occupation, unavailabilities and the courses that ask for it. */
export function RoomDetailPage({
  roomId,
  timetable,
  onBack,
}: {
  roomId: string;
  timetable: TimetableView;
  onBack: () => void;
}) {
  const { project, lookups } = useProject();
  const room = lookups.roomById.get(roomId);
  const [editingInfo, setEditingInfo] = useState(false);
  const [rule, setRule] = useState<Constraint | 'new' | null>(null);
  const [course, setCourse] = useState<Activity | 'new' | null>(null);
  const figures = useMemo(() => roomFigures(roomId, project, lookups), [roomId, project, lookups]);
  const courses = useMemo(
    () => project.activities.filter((activity) => activity.room_id === roomId),
    [project, roomId],
  );
  const rules = useMemo(
    () =>
      project.constraints.filter((constraint) => {
        const { name, fields } = kindParts(constraint.kind);
        return name === 'RoomNotAvailable' && fields.room_id === roomId;
      }),
    [project, roomId],
  );

  if (!room) {
    return <MissingRecord backLabel="Retour aux salles" title="Salle introuvable" onBack={onBack} />;
  }

  const courseText = (activity: Activity) => {
    const sets = activity.student_set_ids.map((id) => nameOr(lookups.setById, id)).join(', ');
    return `${nameOr(lookups.subjectById, activity.subject_id)}${sets ? ` — ${sets}` : ''}`;
  };

  return (
    <div className="space-y-6">
      <DetailHeader
        backLabel="Retour aux salles"
        onBack={onBack}
        title={room.name}
        badges={
          <>
            {room.room_type && <Badge variant="neutral">{room.room_type}</Badge>}
            {room.is_shared && <Badge variant="accent">Partagée</Badge>}
          </>
        }
        line={`Capacité ${room.capacity}`}
        onEditInfo={() => setEditingInfo(true)}
      />
      <Figures
        figures={[
          { label: "Heures d'occupation", value: `${figures.hours}h`, icon: Clock },
          {
            label: "Taux d'occupation",
            value: `${figures.rate}%`,
            icon: Gauge,
            colour: figures.rate > 90 ? '#e34948' : '#008300',
          },
          { label: 'Classes accueillies', value: String(figures.classes), icon: School },
          { label: 'Activités fixées', value: String(figures.fixed), icon: CalendarClock },
        ]}
      />
      <RulesCard
        title="Indisponibilités"
        icon={ShieldOff}
        accent="#e34948"
        addLabel="Ajouter une indisponibilité"
        onAdd={() => setRule('new')}
        emptyTitle="Aucune indisponibilité"
        emptyText="Ex: salle bloquée le mercredi après-midi pour maintenance."
        rows={rules}
        label={() => undefined}
        summary={(constraint) => recordRuleSummary(constraint.kind, lookups)}
        onEdit={setRule}
        onDelete={(constraint) => deleteRecordRule(constraint, lookups, "l'indisponibilité")}
      />
      <CoursesCard
        title="Activités fixées à cette salle"
        onAdd={() => setCourse('new')}
        emptyTitle="Aucune activité fixée"
        emptyText="Les activités qui piochent dans un pool de salles interchangeables n'apparaissent pas ici — seulement celles qui exigent précisément cette salle."
        rows={courses}
        describe={(activity) => {
          const teachers = activity.teacher_ids.map((id) => nameOr(lookups.teacherById, id)).join(', ');
          return {
            title: courseText(activity),
            line: `${weeklyHours(activity)}h/semaine${teachers ? ` — ${teachers}` : ''}`,
          };
        }}
        onEdit={setCourse}
        onDelete={(activity) =>
          deleteCourse(
            activity,
            lookups.subjectById.has(activity.subject_id) ? courseText(activity) : undefined,
          )
        }
      />
      <TimetableCard view={timetable} entity={{ entityId: room.id, kind: 'room', entityName: room.name }} />
      {editingInfo && <RoomDialog room={room} keepMainClass onClose={() => setEditingInfo(false)} />}
      {rule !== null && (
        <RoomRuleDialog
          roomId={room.id}
          constraint={rule === 'new' ? null : rule}
          onClose={() => setRule(null)}
        />
      )}
      <ActivityEditor
        open={course !== null}
        activity={course === 'new' ? null : course}
        onClose={() => setCourse(null)}
      />
    </div>
  );
}
