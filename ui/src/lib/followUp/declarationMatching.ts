/**
 * Which follow-up declarations (absences, make-ups, cancellations) meet a session of the timetable
 * in force on their date, and which a change of the timetable would leave without one. A
 * declaration names a course's block and a date; it meets the session when that block is placed
 * on the date's weekday. A change applies from today on (the days before keep the timetable they
 * had), so only a declaration dated today or later can be left behind by it: a new timetable that
 * moves the block to another day leaves it, and the follow-up no longer counts it. The page asks
 * before such a change and lists the ones already left behind.
 */
import { confirmBox } from '../confirmBox';
import type { AttendanceException, Institution, PlacedActivity } from '../documentTypes';
import { todayDate } from './civilDate';
import { isOnGridDay, spanHolds, timetableSpans } from './followUpIndex';

/** A session moved to another day by an edit of the grid, or taken out of it (`day` null). */
export interface SessionMove {
  activityId: string;
  blockIndex: number;
  day: number | null;
}

/** What a command does to the placed sessions. */
export type TimetableChange =
  /** A generation, a completion or the exact mode: any session not locked may move. */
  | { kind: 'regeneration' }
  /** A version of the history taking the timetable's place. */
  | { kind: 'timetable'; placements: readonly PlacedActivity[] }
  /** Sessions moved or unplaced in the grid; the others stay. */
  | { kind: 'moves'; moves: readonly SessionMove[] }
  /** An import replacing the courses of these classes: the courses left without a class go. */
  | { kind: 'classes-replaced'; classIds: ReadonlySet<string> };

const blockKey = (activityId: string, blockIndex: number) => `${activityId}\u0000${blockIndex}`;

/** The grid day of each placed block of the timetable, by block. */
function placedDays(placements: readonly PlacedActivity[]): Map<string, number[]> {
  const days = new Map<string, number[]>();
  for (const placement of placements) {
    const key = blockKey(placement.activity_id, placement.block_index);
    days.set(key, [...(days.get(key) ?? []), placement.start.day]);
  }
  return days;
}

function meets(days: Map<string, number[]>, exception: AttendanceException): boolean {
  const placed = days.get(blockKey(exception.activity_id, exception.block_index)) ?? [];
  return placed.some((day) => isOnGridDay(exception.date, day));
}

/** The placed blocks whose course still exists. */
function existingDays(project: Institution, placements: readonly PlacedActivity[]): Map<string, number[]> {
  const courses = new Set(project.activities.map((activity) => activity.id));
  return placedDays(placements.filter((placement) => courses.has(placement.activity_id)));
}

/** The current timetable's placed blocks whose course still exists. */
function currentDays(project: Institution): Map<string, number[]> {
  return existingDays(project, project.last_generation?.placements ?? []);
}

/** The declarations that meet no session of the timetable in force on their date. */
export function orphanedDeclarations(project: Institution): AttendanceException[] {
  const spans = timetableSpans(project).map((span) => ({
    span,
    days: existingDays(project, span.placements),
  }));
  return project.attendance_exceptions.filter((exception) => {
    const held = spans.find(({ span }) => spanHolds(span, exception.date)) ?? spans[spans.length - 1];
    return !meets(held.days, exception);
  });
}

/**
 * The courses an import replacing these classes removes: the classes and their groups are taken
 * out of every course, and a course left without any class goes (one that had none included).
 */
function replacedCourses(project: Institution, classIds: ReadonlySet<string>): Set<string> {
  const replaced = new Set(classIds);
  for (const set of project.student_sets) {
    if (set.parent_id !== null && classIds.has(set.parent_id)) replaced.add(set.id);
  }
  return new Set(
    project.activities
      .filter((activity) => activity.student_set_ids.every((id) => replaced.has(id)))
      .map((activity) => activity.id),
  );
}

/** The placed blocks after an edit whose outcome is known beforehand. */
function daysAfter(
  project: Institution,
  days: Map<string, number[]>,
  change: Exclude<TimetableChange, { kind: 'regeneration' }>,
) {
  if (change.kind === 'timetable') return placedDays(change.placements);
  const after = new Map(days);
  if (change.kind === 'moves') {
    for (const move of change.moves) {
      after.set(blockKey(move.activityId, move.blockIndex), move.day === null ? [] : [move.day]);
    }
  } else {
    const removed = replacedCourses(project, change.classIds);
    for (const key of days.keys()) {
      if (removed.has(key.slice(0, key.indexOf('\u0000')))) after.delete(key);
    }
  }
  return after;
}

/**
 * Whether the declaration still meets a session after the change. A generation's outcome cannot
 * be told beforehand: only a locked block is sure to stay (on its lock's day).
 */
function staysMet(project: Institution, days: Map<string, number[]>, change: TimetableChange) {
  if (change.kind !== 'regeneration') {
    const after = daysAfter(project, days, change);
    return (exception: AttendanceException) => meets(after, exception);
  }
  const courses = new Map(project.activities.map((activity) => [activity.id, activity]));
  return (exception: AttendanceException) => {
    const lock = courses.get(exception.activity_id)?.blocks[exception.block_index]?.locked_slot;
    return lock != null && isOnGridDay(exception.date, lock.day);
  };
}

/**
 * The declarations dated from `today` to the school year's last day (when it is set) that meet a
 * session now and would meet none after the change; the days before today keep their timetable.
 * For a generation, every declaration on a session it may move counts: the most it can leave
 * behind.
 */
export function declarationsLosingSession(
  project: Institution,
  change: TimetableChange,
  today: string = todayDate(),
): AttendanceException[] {
  const last = project.calendar.year_end_date ?? '';
  const days = currentDays(project);
  const stays = staysMet(project, days, change);
  return project.attendance_exceptions.filter(
    (exception) =>
      exception.date >= today &&
      (last === '' || exception.date <= last) &&
      meets(days, exception) &&
      !stays(exception),
  );
}

/** The warning naming how many declarations the change leaves behind; null when none. */
export function declarationLossWarning(
  project: Institution,
  change: TimetableChange,
  today: string = todayDate(),
): string | null {
  const count = declarationsLosingSession(project, change, today).length;
  if (count === 0) return null;
  const declarations = `${count} déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après`;
  return change.kind === 'regeneration'
    ? `Jusqu'à ${declarations} ne correspondront plus à une séance de l'emploi du temps : cette génération peut déplacer leurs séances.`
    : `${declarations} ne correspondront plus à une séance de l'emploi du temps.`;
}

/**
 * Asks before a command that replaces or moves placed sessions: the warning when declarations
 * would be left behind, then `question` (or "Continuer ?"). True when there is nothing to ask or
 * the user goes on. The one call every such command makes first.
 */
export async function confirmTimetableChange(
  project: Institution | null,
  change: TimetableChange,
  question: string | null = null,
  confirmLabel = 'Continuer',
): Promise<boolean> {
  const warning = project === null ? null : declarationLossWarning(project, change);
  if (warning === null) return question === null || confirmBox(question, { confirmLabel });
  return confirmBox(`${warning} ${question ?? 'Continuer ?'}`, { confirmLabel });
}
