import type { SelectOption } from '../kit/SelectField';
import type { Institution, StudentSet, SurveillanceSession, SurveillantKind } from '../lib/documentTypes';

/** French order of names, numbers compared by value ("6e 2" before "6e 10"). */
export const frenchCollator = new Intl.Collator('fr', { numeric: true });

/** The chosen period's sessions by date, then start time. */
export function periodSessions(project: Institution, periodId: string | null): SurveillanceSession[] {
  if (periodId === null) return [];
  return project.surveillance_sessions
    .filter((session) => session.period_id === periodId)
    .sort((a, b) => `${a.date}${a.start_time}`.localeCompare(`${b.date}${b.start_time}`));
}

/** The subjects of the timetable, then the disciplines that exist only for exams. */
export function disciplineOptions(project: Institution): SelectOption[] {
  return [
    ...project.subjects.map((subject) => ({ value: subject.id, label: subject.name })),
    ...project.surveillance_disciplines.map((discipline) => ({
      value: discipline.id,
      label: discipline.name,
    })),
  ];
}

export function disciplineName(project: Institution, id: string): string {
  return (
    project.subjects.find((subject) => subject.id === id)?.name ??
    project.surveillance_disciplines.find((discipline) => discipline.id === id)?.name ??
    '?'
  );
}

export function personName(project: Institution, kind: SurveillantKind, id: string): string {
  const list = kind === 'Teacher' ? project.teachers : project.additional_staff;
  return list.find((person) => person.id === id)?.name ?? '?';
}

export function className(project: Institution, id: string): string {
  return project.student_sets.find((set) => set.id === id)?.name ?? '?';
}

export function roomName(project: Institution, id: string): string {
  return project.rooms.find((room) => room.id === id)?.name ?? '?';
}

/** "Salle 12" for a room named 12; a room already named "salle …" keeps its name. */
export function roomLabel(project: Institution, id: string): string {
  const name = roomName(project, id);
  return /^salle\b/i.test(name) ? name : `Salle ${name}`;
}

/** 1.5 → "1 h 30", 2 → "2 h", 0.75 → "0 h 45". */
export function hoursLabel(hours: number): string {
  const minutes = Math.round(hours * 60);
  const whole = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${whole} h` : `${whole} h ${String(rest).padStart(2, '0')}`;
}

export function levelsOf(project: Institution): StudentSet[] {
  return project.student_sets.filter((set) => set.level === 'Year');
}

export function classesOf(project: Institution): StudentSet[] {
  return project.student_sets.filter((set) => set.level === 'Class');
}

/** The people who can invigilate, teachers first, as select options of one pool. */
export function poolOptions(project: Institution, kind: SurveillantKind): SelectOption[] {
  const list = kind === 'Teacher' ? project.teachers : project.additional_staff;
  return list.map((person) => ({ value: person.id, label: person.name }));
}

export const poolChoices: SelectOption[] = [
  { value: 'Teacher', label: 'Enseignant' },
  { value: 'Staff', label: 'Personnel additionnel' },
];

/** "08:30" → 510; an unreadable part counts 0, an empty text reads as midnight. */
export function minutesOf(time: string): number {
  const [hours = '0', minutes = '0'] = (time === '' ? '00:00' : time).split(':');
  const read = (text: string) => {
    const value = Number.parseInt(text, 10);
    return Number.isFinite(value) ? value : 0;
  };
  return read(hours) * 60 + read(minutes);
}

/** The session's [start, end) in minutes of its day. */
export function sessionInterval(session: Pick<SurveillanceSession, 'start_time' | 'duration_hours'>) {
  const start = minutesOf(session.start_time);
  return { start, end: start + Math.round(session.duration_hours * 60) };
}

export function overlaps(a: { start: number; end: number }, b: { start: number; end: number }): boolean {
  return a.start < b.end && b.start < a.end;
}

/** Count followed by the noun, with an "s" when more than one. */
export function plural(count: number, noun: string): string {
  return `${count} ${noun}${count > 1 ? 's' : ''}`;
}

const seatRules = new WeakMap<Institution, (session: SurveillanceSession) => number>();

/**
 * How many surveillants a session needs, as the assignment counts them: its own number, raised to
 * the "surveillants requis" rule of its class, or of the class's level when the class has none.
 */
export function seatsNeeded(project: Institution): (session: SurveillanceSession) => number {
  const known = seatRules.get(project);
  if (known) return known;
  const bySet = new Map<string, number>();
  for (const constraint of project.surveillance_constraints) {
    if ('RequiredSurveillants' in constraint.kind) {
      bySet.set(
        constraint.kind.RequiredSurveillants.student_set_id,
        constraint.kind.RequiredSurveillants.count,
      );
    }
  }
  const parents = new Map(project.student_sets.map((set) => [set.id, set.parent_id]));
  const needed = (session: SurveillanceSession) => {
    const parent = parents.get(session.student_set_id);
    const rule = bySet.get(session.student_set_id) ?? (parent ? bySet.get(parent) : undefined) ?? 0;
    return Math.max(session.required_surveillants, rule);
  };
  seatRules.set(project, needed);
  return needed;
}

/**
 * The seats still to fill of each session that lacks surveillants in the current plan, in the
 * sessions' order: none before a plan exists. Counted from the plan as it stands, so a session
 * completed by hand leaves the list.
 */
export function missingSeats(
  project: Institution,
  sessions: readonly SurveillanceSession[],
): Map<string, number> {
  const plan = project.last_surveillance_generation;
  const missing = new Map<string, number>();
  if (!plan) return missing;
  const assigned = new Map<string, number>();
  for (const assignment of plan.assignments) {
    assigned.set(assignment.session_id, (assigned.get(assignment.session_id) ?? 0) + 1);
  }
  const needed = seatsNeeded(project);
  for (const session of sessions) {
    const short = needed(session) - (assigned.get(session.id) ?? 0);
    if (short > 0) missing.set(session.id, short);
  }
  return missing;
}
