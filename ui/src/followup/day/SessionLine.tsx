import { Badge } from '../../kit/Badge';
import type { Institution } from '../../lib/documentTypes';
import type { FollowUpSession } from '../../lib/followUp/followUp';
import { SessionActions } from './SessionActions';
import { periodLabel, projectNames } from '../sessionView';
import { statusBadges, statusLabels } from '../texts';

interface SessionLineProps {
  project: Institution;
  session: FollowUpSession;
  onDeclare: (session: FollowUpSession) => void;
  onMakeUp: (session: FollowUpSession) => void;
}

/** A session of the day in a teacher's card. */
export function SessionLine({ project, session, onDeclare, onMakeUp }: SessionLineProps) {
  const names = projectNames(project);
  const room = names.roomName(session.roomId);
  return (
    <li className="flex items-center gap-3 py-2">
      <span
        className="h-2.5 w-2.5 shrink-0 rounded-full"
        style={{ backgroundColor: names.subjectColour(session.activityId) }}
        aria-hidden="true"
      />
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm font-medium text-primary">
          {periodLabel(project.time_grid, session.period, session.duration)} ·{' '}
          {names.subjectName(session.activityId)}
        </div>
        <div className="truncate text-xs text-muted">
          {names.classNames(session.activityId)}
          {session.roomId !== null && room !== '' && ` · ${room}`}
        </div>
      </div>
      <Badge variant={statusBadges[session.status]}>{statusLabels[session.status]}</Badge>
      {session.exceptionId !== null && !session.validated && <Badge variant="warning">En attente</Badge>}
      <SessionActions session={session} onDeclare={onDeclare} onMakeUp={onMakeUp} />
    </li>
  );
}
