import type {
  Institution,
  SurveillanceAssignment,
  SurveillanceSession,
  SurveillantKind,
} from '../../lib/documentTypes';
import { className, disciplineName, overlaps, personName, sessionInterval } from '../lookups';
import { clockText, dayIndexOf, teachingBlocks } from './boardModel';

/** What stops a person taking a session: a duty at that hour (refused) or a lesson (asked). */
export interface TakeObstacle {
  kind: 'duty' | 'teaching';
  reason: string;
}

/**
 * Why the person cannot take the session, or null when they can: a duty of theirs that overlaps
 * it that day, else, for a teacher whose lessons count, a lesson of theirs at that time.
 */
export function obstacleToTake(
  project: Institution,
  person: { kind: SurveillantKind; id: string },
  session: SurveillanceSession,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): TakeObstacle | null {
  const wanted = sessionInterval(session);
  const who = personName(project, person.kind, person.id);
  for (const assignment of assignments) {
    if (assignment.surveillant_kind !== person.kind || assignment.surveillant_id !== person.id) continue;
    const other = sessions.find((s) => s.id === assignment.session_id);
    if (other !== undefined && other.date === session.date && overlaps(wanted, sessionInterval(other))) {
      return {
        kind: 'duty',
        reason: `${who} surveille déjà ${disciplineName(project, other.subject_id)} — ${className(project, other.student_set_id)} à ${other.start_time}.`,
      };
    }
  }
  if (person.kind !== 'Teacher' || project.surveillance_settings.respect_teaching_schedule === false)
    return null;
  const dayIndex = dayIndexOf(project, session.date);
  const lesson =
    dayIndex < 0
      ? undefined
      : teachingBlocks(project, person.id, dayIndex).find((block) => overlaps(wanted, block));
  return lesson
    ? {
        kind: 'teaching',
        reason: `${who} a cours à cette heure (${lesson.label}, ${clockText(lesson.start)}–${clockText(lesson.end)}).`,
      }
    : null;
}
