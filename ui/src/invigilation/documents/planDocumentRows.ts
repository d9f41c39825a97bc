import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import { localDate } from '../board/boardModel';
import {
  className,
  disciplineName,
  frenchCollator,
  levelsOf,
  minutesOf,
  missingSeats,
  personName,
} from '../lookups';

const longDate = new Intl.DateTimeFormat('fr-FR', {
  weekday: 'long',
  day: 'numeric',
  month: 'long',
  year: 'numeric',
});
const shortDate = new Intl.DateTimeFormat('fr-FR', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  year: 'numeric',
});
const shortWeekday = new Intl.DateTimeFormat('fr-FR', { weekday: 'short' });

/** "lundi 9 mars 2026". */
export function longDateLabel(date: string): string {
  return date === '' ? 'Date à préciser' : longDate.format(localDate(date));
}

/** "lun. 9 mars 2026". */
export function shortDateLabel(date: string): string {
  return date === '' ? 'Date à préciser' : shortDate.format(localDate(date));
}

/** "lun. 09/03". */
export function slotLabel(date: string): string {
  if (date === '') return 'Date ?';
  const [, month, day] = date.split('-');
  return `${shortWeekday.format(localDate(date))} ${day}/${month}`;
}

const clock = (minutes: number) =>
  `${Math.floor(minutes / 60)}h${minutes % 60 === 0 ? '' : String(minutes % 60).padStart(2, '0')}`;

/** "8h-10h", "8h30-10h30". */
export function timeRangeText(session: SurveillanceSession): string {
  const start = minutesOf(session.start_time);
  return `${clock(start)}-${clock(start + Math.round(session.duration_hours * 60))}`;
}

const roomOf = (project: Institution, id: string) => project.rooms.find((room) => room.id === id)?.name;

export interface CalendarRow {
  date: string;
  dateLabel: string;
  time: string;
  hours: number;
  discipline: string;
  className: string;
  room: string;
  surveillants: string[];
  understaffed: boolean;
}

export function calendarRows(
  project: Institution,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): CalendarRow[] {
  const short = missingSeats(project, sessions);
  return sessions.map((session) => ({
    date: session.date,
    dateLabel: longDateLabel(session.date),
    time: session.start_time,
    hours: session.duration_hours,
    discipline: disciplineName(project, session.subject_id),
    className: className(project, session.student_set_id),
    room: roomOf(project, session.room_id) ?? '?',
    surveillants: assignments
      .filter((a) => a.session_id === session.id)
      .map((a) => personName(project, a.surveillant_kind, a.surveillant_id)),
    understaffed: short.has(session.id),
  }));
}

export interface PlanningSlot {
  key: string;
  label: string;
  time: string;
}

export interface PlanningRow {
  name: string;
  role: string;
  group?: string;
  cells: Record<string, string[]>;
  hours: number;
  sessions: number;
}

export function planningSlots(sessions: readonly SurveillanceSession[]): PlanningSlot[] {
  return [...new Set(sessions.map((s) => s.date))]
    .sort()
    .map((date) => ({ key: date, label: slotLabel(date), time: '' }));
}

function addCell(row: PlanningRow, session: SurveillanceSession, text: string) {
  (row.cells[session.date] ??= []).push(text);
  row.hours += session.duration_hours;
  row.sessions += 1;
}

/** Every teacher, then every staff member, each with the duties of the period by date. */
export function planningByPerson(
  project: Institution,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): PlanningRow[] {
  const byName = (a: PlanningRow, b: PlanningRow) => frenchCollator.compare(a.name, b.name);
  const rows = new Map<string, PlanningRow>();
  const teachers = project.teachers.map((t) => {
    const row = { name: t.name, role: 'Enseignant', cells: {}, hours: 0, sessions: 0 };
    rows.set(`Teacher|${t.id}`, row);
    return row;
  });
  const staff = project.additional_staff.map((s) => {
    const row = { name: s.name, role: 'Personnel', cells: {}, hours: 0, sessions: 0 };
    rows.set(`Staff|${s.id}`, row);
    return row;
  });
  for (const assignment of assignments) {
    const row = rows.get(`${assignment.surveillant_kind}|${assignment.surveillant_id}`);
    const session = sessions.find((s) => s.id === assignment.session_id);
    if (!row || !session) continue;
    const room = roomOf(project, session.room_id);
    const cls = project.student_sets.find((s) => s.id === session.student_set_id)?.name ?? '?';
    addCell(row, session, `${timeRangeText(session)} ${cls}${room !== undefined ? ` · ${room}` : ''}`);
  }
  return [...teachers.sort(byName), ...staff.sort(byName)];
}

/** The classes that sit exams, level by level, each with its exams and their surveillants. */
export function planningByClass(
  project: Institution,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): PlanningRow[] {
  const levels = levelsOf(project);
  const classes = project.student_sets.filter(
    (set) => set.level === 'Class' && sessions.some((s) => s.student_set_id === set.id),
  );
  const levelIndex = (parent: string | null) => {
    const index = levels.findIndex((level) => level.id === parent);
    return index === -1 ? 99 : index;
  };
  classes.sort(
    (a, b) => levelIndex(a.parent_id) - levelIndex(b.parent_id) || frenchCollator.compare(a.name, b.name),
  );
  return classes.map((set) => {
    const row: PlanningRow = {
      name: set.name,
      role: '',
      group: levels.find((level) => level.id === set.parent_id)?.name ?? 'Sans niveau',
      cells: {},
      hours: 0,
      sessions: 0,
    };
    for (const session of sessions.filter((s) => s.student_set_id === set.id)) {
      const room = roomOf(project, session.room_id);
      const people = assignments
        .filter((a) => a.session_id === session.id)
        .map((a) => personName(project, a.surveillant_kind, a.surveillant_id));
      const discipline = disciplineName(project, session.subject_id);
      addCell(
        row,
        session,
        `${timeRangeText(session)} ${discipline}${room !== undefined ? ` · ${room}` : ''}\n${people.length > 0 ? people.join(', ') : 'à pourvoir'}`,
      );
    }
    return row;
  });
}

export interface SheetRow {
  date: string;
  dateLabel: string;
  time: string;
  hours: number;
  discipline: string;
  className: string;
  room: string;
  with: string[];
}

export interface PersonSheet {
  key: string;
  name: string;
  role: string;
  rows: SheetRow[];
  hours: number;
}

/** One sheet per person on duty in the period, by name. */
export function personSheets(
  project: Institution,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): PersonSheet[] {
  const sheets = new Map<string, PersonSheet>();
  for (const assignment of assignments) {
    const session = sessions.find((s) => s.id === assignment.session_id);
    if (!session) continue;
    const key = `${assignment.surveillant_kind}-${assignment.surveillant_id}`;
    let sheet = sheets.get(key);
    if (!sheet) {
      sheet = {
        key,
        name: personName(project, assignment.surveillant_kind, assignment.surveillant_id),
        role: assignment.surveillant_kind === 'Teacher' ? 'Enseignant' : 'Personnel',
        rows: [],
        hours: 0,
      };
      sheets.set(key, sheet);
    }
    sheet.rows.push({
      date: session.date,
      dateLabel: shortDateLabel(session.date),
      time: session.start_time,
      hours: session.duration_hours,
      discipline: disciplineName(project, session.subject_id),
      className: className(project, session.student_set_id),
      room: roomOf(project, session.room_id) ?? '?',
      with: assignments
        .filter((other) => other.session_id === session.id && other !== assignment)
        .map((other) => personName(project, other.surveillant_kind, other.surveillant_id)),
    });
    sheet.hours += session.duration_hours;
  }
  return [...sheets.values()].sort((a, b) => frenchCollator.compare(a.name, b.name));
}
