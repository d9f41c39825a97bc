import { CalendarRange } from 'lucide-react';

import { contrastTextColor } from '../../documents/colors';
import { paletteColor } from '../../documents/timetable/palette';
import { Badge } from '../../kit/Badge';
import { IconButton } from '../../kit/IconButton';
import type { Institution, Teacher } from '../../lib/documentTypes';
import { declaredSessions, type FollowUpSession, type TeacherFollowUp } from '../../lib/followUp/followUp';
import { SessionLine } from './SessionLine';
import { frenchHours } from '../../lib/frenchFigures';

interface TeacherCardProps {
  project: Institution;
  teacher: Teacher;
  followUp: TeacherFollowUp;
  /** The day's sessions in the today view; null in the all view. */
  daySessions: FollowUpSession[] | null;
  onOpenRegister: () => void;
  onProlongedAbsence: () => void;
  onDeclare: (session: FollowUpSession) => void;
  onMakeUp: (session: FollowUpSession) => void;
}

/** A teacher's year figures, and in the today view the teacher's sessions of the day. */
export function TeacherCard(props: TeacherCardProps) {
  const { project, teacher, followUp, daySessions } = props;
  const colour = paletteColor(
    teacher.id,
    project.teachers.map((entry) => entry.id),
  );
  const pending = declaredSessions(project, teacher.id).filter((session) => !session.validated).length;
  return (
    <article
      aria-label={teacher.name}
      className="rounded-2xl border p-4"
      style={{
        borderColor: `color-mix(in srgb, ${colour} 35%, transparent)`,
        backgroundColor: `color-mix(in srgb, ${colour} 7%, var(--surface-1))`,
      }}
    >
      <div className="flex items-center gap-3">
        <button
          type="button"
          onClick={props.onOpenRegister}
          className="flex min-w-0 flex-1 items-center gap-3 text-left"
        >
          <span
            className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-sm font-bold"
            style={{ backgroundColor: colour, color: contrastTextColor(colour) }}
            aria-hidden="true"
          >
            {teacher.short_name.slice(0, 2).toUpperCase()}
          </span>
          <span className="min-w-0">
            <span className="block truncate font-semibold text-primary">
              {teacher.name}
              {teacher.matricule && ` · Mle ${teacher.matricule}`}
            </span>
            <span className="block text-xs text-muted">
              {`${frenchHours(followUp.dueHours)} dues · ${frenchHours(followUp.realizedHours)} réal.`}
            </span>
          </span>
        </button>
        {pending > 0 && <Badge variant="warning">{pending}</Badge>}
        {followUp.pendingAbsenceHours > 0 && (
          <Badge variant="critical">{frenchHours(followUp.pendingAbsenceHours)}</Badge>
        )}
        <IconButton
          icon={CalendarRange}
          size="sm"
          title="Absence prolongée (jour / semaine / intervalle)"
          onClick={props.onProlongedAbsence}
        />
      </div>
      {daySessions !== null &&
        (daySessions.length === 0 ? (
          <p className="mt-3 text-sm text-muted">Pas de cours aujourd'hui</p>
        ) : (
          <ul className="mt-2 divide-y divide-line">
            {daySessions.map((session) => (
              <SessionLine
                key={`${session.activityId}-${session.blockIndex}`}
                project={project}
                session={session}
                onDeclare={props.onDeclare}
                onMakeUp={props.onMakeUp}
              />
            ))}
          </ul>
        ))}
    </article>
  );
}
