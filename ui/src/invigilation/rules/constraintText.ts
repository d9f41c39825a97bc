import type { Institution, SurveillanceConstraint } from '../../lib/documentTypes';
import { className, disciplineName, personName, roomName } from '../lookups';

const direction = (prefer: boolean) => (prefer ? 'préfère' : 'évite');

/** One line per invigilation rule, as the settings tab lists them. */
export function constraintText(project: Institution, constraint: SurveillanceConstraint): string {
  const kind = constraint.kind;
  if ('RequiredSurveillants' in kind) {
    const { student_set_id, count } = kind.RequiredSurveillants;
    const set = project.student_sets.find((s) => s.id === student_set_id);
    const label = set?.level === 'Year' ? 'Niveau' : 'Classe';
    return `${label} ${set?.name ?? '?'} — ${count} surveillant(s) par séance`;
  }
  if ('NotAvailable' in kind) {
    const { kind: pool, id, session_ids } = kind.NotAvailable;
    return `${personName(project, pool, id)} — indisponible sur ${session_ids.length} séance(s)`;
  }
  if ('SubjectPreference' in kind) {
    const { kind: pool, id, subject_id, prefer } = kind.SubjectPreference;
    return `${personName(project, pool, id)} — ${direction(prefer)} la discipline ${disciplineName(project, subject_id)}`;
  }
  if ('ClassPreference' in kind) {
    const { kind: pool, id, student_set_id, prefer } = kind.ClassPreference;
    return `${personName(project, pool, id)} — ${direction(prefer)} la classe ${className(project, student_set_id)}`;
  }
  if ('RoomPreference' in kind) {
    const { kind: pool, id, room_id, prefer } = kind.RoomPreference;
    return `${personName(project, pool, id)} — ${direction(prefer)} la salle ${roomName(project, room_id)}`;
  }
  if ('MaxPerDay' in kind) {
    const { kind: pool, id, max } = kind.MaxPerDay;
    return `${personName(project, pool, id)} — maximum ${max} séance(s) par jour`;
  }
  const { kind: pool, id, max } = kind.MaxAssignments;
  return `${personName(project, pool, id)} — maximum ${max} séance(s)`;
}
