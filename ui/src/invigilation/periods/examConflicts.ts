import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { className, disciplineName, overlaps, roomLabel, sessionInterval } from '../lookups';

/** An exam as the conflict finder sees it: a saved session, or one still in a dialog or a file. */
export type ExamSlot = Pick<
  SurveillanceSession,
  'subject_id' | 'student_set_id' | 'room_id' | 'date' | 'start_time' | 'duration_hours'
> & { id?: string | null };

/** A class that sits two exams at once, or a room that holds two. */
export interface ExamConflict {
  kind: 'class' | 'room';
  other: ExamSlot;
}

/** Whether two exams of one day overlap, and what they share. */
function clash(a: ExamSlot, b: ExamSlot): ExamConflict['kind'][] {
  if (a.date === '' || a.date !== b.date || !overlaps(sessionInterval(a), sessionInterval(b))) return [];
  const kinds: ExamConflict['kind'][] = [];
  if (a.student_set_id !== '' && a.student_set_id === b.student_set_id) kinds.push('class');
  if (a.room_id !== '' && a.room_id === b.room_id) kinds.push('room');
  return kinds;
}

/**
 * The exams of `others` that take the class or the room of `exam` at an overlapping time of its
 * day; the exam itself (same id) is never its own conflict.
 */
export function conflictsWith(exam: ExamSlot, others: readonly ExamSlot[]): ExamConflict[] {
  return others.flatMap((other) =>
    exam.id != null && other.id === exam.id ? [] : clash(exam, other).map((kind) => ({ kind, other })),
  );
}

/**
 * Every exam's conflicts with the others of the list, by position. Exams are compared within
 * their day only, from the earliest start on, so a period of 400 sessions costs a few thousand
 * comparisons rather than 160,000.
 */
export function conflictsAmong(exams: readonly ExamSlot[]): ExamConflict[][] {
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
        for (const kind of clash(one, two)) {
          found[indices[at]].push({ kind, other: two });
          found[indices[next]].push({ kind, other: one });
        }
      }
    }
  }
  return found;
}

/** The conflicts of the saved sessions, by session id; sessions without any are left out. */
export function conflictsById(sessions: readonly SurveillanceSession[]): Map<string, ExamConflict[]> {
  const found = conflictsAmong(sessions);
  return new Map(
    sessions.flatMap((session, index) => (found[index].length > 0 ? [[session.id, found[index]]] : [])),
  );
}

/** "6e A compose déjà Arabe à 08:30 (Salle 1)." or "Salle 1 déjà occupée par 6e B (Français à 08:00)." */
export function conflictText(project: Institution, exam: ExamSlot, conflict: ExamConflict): string {
  const other = conflict.other;
  const what = `${disciplineName(project, other.subject_id)} à ${other.start_time}`;
  return conflict.kind === 'class'
    ? `${className(project, exam.student_set_id)} compose déjà ${what} (${roomLabel(project, other.room_id)}).`
    : `${roomLabel(project, exam.room_id)} déjà occupée par ${className(project, other.student_set_id)} (${what}).`;
}
