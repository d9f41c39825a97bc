import type { Institution, SurveillanceSession, SurveillantKind } from '../../lib/documentTypes';
import { className, disciplineName, overlaps, personName, roomLabel, sessionInterval } from '../lookups';
import { noParallel, parallelRule, type ParallelRule } from './parallelExams';

/** An exam as the conflict finder sees it: a saved session, or one still in a dialog or a file. */
export type ExamSlot = Pick<
  SurveillanceSession,
  'subject_id' | 'student_set_id' | 'room_id' | 'date' | 'start_time' | 'duration_hours'
> & { id?: string | null };

/**
 * A class that sits two exams at once, a room that holds two, or a surveillant due in two rooms
 * at once (`person`).
 */
export interface ExamConflict {
  kind: 'class' | 'room' | 'surveillant';
  other: ExamSlot;
  person?: { kind: SurveillantKind; id: string };
}

type PlaceKind = 'class' | 'room';

/**
 * Whether two exams of one day overlap, and what they share. Exams sat in parallel (two
 * disciplines of an option group, one discipline of a group gathered in one room) share nothing.
 */
function clash(a: ExamSlot, b: ExamSlot, parallel: ParallelRule): PlaceKind[] {
  if (a.date === '' || a.date !== b.date || !overlaps(sessionInterval(a), sessionInterval(b))) return [];
  const kinds: PlaceKind[] = [];
  if (a.student_set_id !== '' && a.student_set_id === b.student_set_id && !parallel.sameClass(a, b)) {
    kinds.push('class');
  }
  if (a.room_id !== '' && a.room_id === b.room_id && !parallel.sameRoom(a, b)) kinds.push('room');
  return kinds;
}

/**
 * The exams of `others` that take the class or the room of `exam` at an overlapping time of its
 * day; the exam itself (same id) is never its own conflict.
 */
export function conflictsWith(
  exam: ExamSlot,
  others: readonly ExamSlot[],
  parallel: ParallelRule = noParallel,
): ExamConflict[] {
  return others.flatMap((other) =>
    exam.id != null && other.id === exam.id
      ? []
      : clash(exam, other, parallel).map((kind) => ({ kind, other })),
  );
}

/**
 * Every exam's conflicts with the others of the list, by position. Exams are compared within
 * their day only, from the earliest start on, so a period of 400 sessions costs a few thousand
 * comparisons rather than 160,000.
 */
export function conflictsAmong(
  exams: readonly ExamSlot[],
  parallel: ParallelRule = noParallel,
): ExamConflict[][] {
  const found: ExamConflict[][] = exams.map(() => []);
  const byDay = new Map<string, number[]>();
  exams.forEach((exam, index) => {
    if (exam.date === '') return;
    byDay.set(exam.date, [...(byDay.get(exam.date) ?? []), index]);
  });
  for (const indices of byDay.values()) {
    indices.sort((a, b) => sessionInterval(exams[a]).start - sessionInterval(exams[b]).start);
    for (let at = 0; at < indices.length; at++) {
      const one = exams[indices[at]];
      const end = sessionInterval(one).end;
      for (let next = at + 1; next < indices.length; next++) {
        const two = exams[indices[next]];
        if (sessionInterval(two).start >= end) break;
        for (const kind of clash(one, two, parallel)) {
          found[indices[at]].push({ kind, other: two });
          found[indices[next]].push({ kind, other: one });
        }
      }
    }
  }
  return found;
}

/**
 * The surveillants of the plan due in two rooms at once: after a session's time was changed by
 * hand, or in a project opened as it was saved. By session id, naming the person and the other
 * session; two sessions in one room are the room's conflict, not the person's.
 */
export function surveillantConflicts(project: Institution): Map<string, ExamConflict[]> {
  const found = new Map<string, ExamConflict[]>();
  const plan = project.last_surveillance_generation;
  if (!plan) return found;
  const byId = new Map(project.surveillance_sessions.map((session) => [session.id, session]));
  const duties = new Map<
    string,
    { person: { kind: SurveillantKind; id: string }; sessions: SurveillanceSession[] }
  >();
  for (const assignment of plan.assignments) {
    const session = byId.get(assignment.session_id);
    if (!session || session.date === '') continue;
    const personKey = `${assignment.surveillant_kind}|${assignment.surveillant_id}`;
    const entry = duties.get(personKey) ?? {
      person: { kind: assignment.surveillant_kind, id: assignment.surveillant_id },
      sessions: [],
    };
    if (!entry.sessions.includes(session)) entry.sessions.push(session);
    duties.set(personKey, entry);
  }
  const add = (session: SurveillanceSession, conflict: ExamConflict) =>
    found.set(session.id, [...(found.get(session.id) ?? []), conflict]);
  for (const { person, sessions } of duties.values()) {
    sessions.forEach((one, at) => {
      for (const two of sessions.slice(at + 1)) {
        if (one.date !== two.date || one.room_id === two.room_id) continue;
        if (!overlaps(sessionInterval(one), sessionInterval(two))) continue;
        add(one, { kind: 'surveillant', other: two, person });
        add(two, { kind: 'surveillant', other: one, person });
      }
    });
  }
  return found;
}

const savedFound = new WeakMap<Institution, Map<string, ExamConflict[]>>();

/**
 * Every conflict of the saved sessions, by session id (sessions without any are left out):
 * classes and rooms against the sessions of every period, and the plan's surveillants. The
 * session list and « Résultats » both read it, so they count alike.
 */
export function sessionConflicts(project: Institution): Map<string, ExamConflict[]> {
  const known = savedFound.get(project);
  if (known) return known;
  const sessions = project.surveillance_sessions;
  const places = conflictsAmong(sessions, parallelRule(project));
  const found = new Map<string, ExamConflict[]>();
  sessions.forEach((session, index) => {
    if (places[index].length > 0) found.set(session.id, [...(found.get(session.id) ?? []), ...places[index]]);
  });
  for (const [id, conflicts] of surveillantConflicts(project)) {
    found.set(id, [...(found.get(id) ?? []), ...conflicts]);
  }
  savedFound.set(project, found);
  return found;
}

/** The line above a list of sessions of which `count` are in conflict. */
export function conflictSummary(count: number): string {
  return `${count} séance(s) en conflit : une classe, une salle ou un surveillant est pris deux fois à la même heure.`;
}

/**
 * "6e A compose déjà Arabe à 08:30 (Salle 1).", "Salle 1 déjà occupée par 6e B (Français à
 * 08:00)." or "Awa Diop surveille déjà 6e B en Salle 2 (Français à 08:00)."
 */
export function conflictText(project: Institution, exam: ExamSlot, conflict: ExamConflict): string {
  const other = conflict.other;
  const what = `${disciplineName(project, other.subject_id)} à ${other.start_time}`;
  if (conflict.kind === 'surveillant' && conflict.person) {
    const name = personName(project, conflict.person.kind, conflict.person.id);
    return `${name} surveille déjà ${className(project, other.student_set_id)} en ${roomLabel(project, other.room_id)} (${what}).`;
  }
  return conflict.kind === 'class'
    ? `${className(project, exam.student_set_id)} compose déjà ${what} (${roomLabel(project, other.room_id)}).`
    : `${roomLabel(project, exam.room_id)} déjà occupée par ${className(project, other.student_set_id)} (${what}).`;
}
