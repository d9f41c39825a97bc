import type {
  Institution,
  SurveillanceAssignment,
  SurveillanceSession,
  UnderstaffedSession,
} from '../../lib/documentTypes';
import { hoursLabel, missingSeats, overlaps, sessionInterval } from '../lookups';

/** The last plan's assignments on the chosen period's sessions, in the plan's order. */
export function periodAssignments(
  project: Institution,
  sessions: readonly SurveillanceSession[],
): SurveillanceAssignment[] {
  const ids = new Set(sessions.map((session) => session.id));
  return (project.last_surveillance_generation?.assignments ?? []).filter((a) => ids.has(a.session_id));
}

/**
 * The period's sessions that lack surveillants in the plan as it stands, with the seats still to
 * fill, by date and time: the same figures as the sessions' own lines (a session completed by hand
 * leaves the list; one whose requirement a class rule raises counts the raised number).
 */
export function periodUnderstaffed(
  project: Institution,
  sessions: readonly SurveillanceSession[],
): UnderstaffedSession[] {
  return [...missingSeats(project, sessions)];
}

const personKey = (a: SurveillanceAssignment) => `${a.surveillant_kind}-${a.surveillant_id}`;

/** Why a session lacks surveillants, and what the user can do about it. */
export function diagnosis(
  project: Institution,
  session: SurveillanceSession,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): string {
  const byId = new Map(sessions.map((s) => [s.id, s]));
  const own = sessionInterval(session);
  const busy = new Set<string>();
  const perDay = new Map<string, number>();
  for (const assignment of assignments) {
    const other = byId.get(assignment.session_id);
    if (!other || other.date !== session.date) continue;
    if (overlaps(own, sessionInterval(other))) busy.add(personKey(assignment));
    perDay.set(personKey(assignment), (perDay.get(personKey(assignment)) ?? 0) + 1);
  }
  const settings = project.surveillance_settings;
  const total = project.teachers.length + project.additional_staff.length;
  const maxPerDay = settings.max_per_day ?? 0;
  const capped =
    maxPerDay > 0 ? [...perDay].filter(([key, count]) => !busy.has(key) && count >= maxPerDay).length : 0;
  let text = `${busy.size} des ${total} surveillants sont déjà pris à cette heure`;
  if (capped > 0) text += `, ${capped} ont atteint la limite de ${maxPerDay} par jour`;
  const remedies = ['ajouter du personnel'];
  if (maxPerDay > 0) remedies.push(`passer la limite à ${maxPerDay + 1} par jour`);
  if (settings.respect_teaching_schedule !== false) {
    remedies.push('décocher « pendant ses propres cours » si les cours sont suspendus');
  }
  return `${text}. Solutions : ${remedies.join(', ')}, ou cliquer sur Compléter.`;
}

export interface LoadTiles {
  mean: string;
  lowest: string;
  highest: string;
  idle: string;
}

/** Hours of invigilation per person over the period; null when nobody can invigilate. */
export function loadTiles(
  project: Institution,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): LoadTiles | null {
  const hours = new Map<string, number>();
  for (const teacher of project.teachers) hours.set(`Teacher-${teacher.id}`, 0);
  for (const staff of project.additional_staff) hours.set(`Staff-${staff.id}`, 0);
  if (hours.size === 0) return null;
  const byId = new Map(sessions.map((s) => [s.id, s]));
  for (const assignment of assignments) {
    const key = personKey(assignment);
    const session = byId.get(assignment.session_id);
    if (session && hours.has(key)) hours.set(key, (hours.get(key) ?? 0) + session.duration_hours);
  }
  const values = [...hours.values()];
  const sum = values.reduce((total, value) => total + value, 0);
  return {
    mean: hoursLabel(sum / values.length),
    lowest: hoursLabel(Math.min(...values)),
    highest: hoursLabel(Math.max(...values)),
    idle: `${values.filter((value) => value === 0).length} sur ${values.length}`,
  };
}
