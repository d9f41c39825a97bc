import type { ImportedSession } from '../../lib/commandAnswers';
import type { Period, TimeGrid } from '../../lib/documentTypes';
import { dayNames, formatClock, parseTimeRange, toMinutes, type ParsedSession } from '../timetableText';

/** A course put on the grid: its first period and the number of periods it covers. */
export interface MappedSession extends ParsedSession {
  periodIndex: number;
  duration: number;
}

export interface PeriodWindow {
  start: number;
  end: number;
}

export interface MappingResult {
  mapped: MappedSession[];
  warnings: string[];
  /** Courses whose clock times differ from those of the periods they were put on. */
  adjusted: number;
}

const firstClock = /(\d{1,2})[h:](\d{2})?/;

/** The clock window of each period, from its label; breaks and labels without a time have none. */
export function periodWindows(grid: TimeGrid): (PeriodWindow | null)[] {
  const starts = grid.periods.map((period) => {
    const match = firstClock.exec(period.label);
    return match ? toMinutes(match[1], match[2]) : null;
  });
  return grid.periods.map((period, index) => {
    const start = starts[index];
    if (period.is_break || start === null) return null;
    const range = parseTimeRange(period.label);
    if (range) return { start, end: range.endMinutes };
    const later = starts.slice(index + 1).find((next) => next !== null && next > start);
    return { start, end: later ?? start + 60 };
  });
}

export function outsideGridDay(subject: string): string {
  return `Cours "${subject}" : jour hors de la grille horaire actuelle.`;
}

export function noMatchingPeriod(session: ParsedSession, dayName: string): string {
  return `Cours "${session.subjectName}" (${dayName} ${formatClock(session.startMinutes)}-${formatClock(session.endMinutes)}) : aucune période de la grille horaire ne correspond à cet horaire.`;
}

/** The periods a course covers: those it fills more than half of, or that hold more than half of it. */
function coveredPeriods(session: ParsedSession, windows: (PeriodWindow | null)[]): number[] {
  const overlaps = windows.map((window) =>
    window ? Math.min(window.end, session.endMinutes) - Math.max(window.start, session.startMinutes) : 0,
  );
  const length = session.endMinutes - session.startMinutes;
  const covered = windows.flatMap((window, index) =>
    window && overlaps[index] * 2 > Math.min(window.end - window.start, length) ? [index] : [],
  );
  if (covered.length > 0) return covered;
  const best = Math.max(0, ...overlaps.filter((_, index) => windows[index] !== null));
  // Equal overlaps send a course to the earlier period; a break never takes one.
  return best > 0
    ? [overlaps.findIndex((overlap, index) => windows[index] !== null && overlap === best)]
    : [];
}

/** Every course on the grid's periods; a course that spans a break gives one row on each side. */
export function mapSessionsToGrid(sessions: readonly ParsedSession[], grid: TimeGrid): MappingResult {
  const windows = periodWindows(grid);
  const mapped: MappedSession[] = [];
  const warnings: string[] = [];
  let adjusted = 0;
  for (const session of sessions) {
    if (session.day >= grid.days.length) {
      warnings.push(outsideGridDay(session.subjectName));
      continue;
    }
    const periods = coveredPeriods(session, windows);
    if (periods.length === 0) {
      warnings.push(noMatchingPeriod(session, grid.days[session.day]));
      continue;
    }
    const first = windows[periods[0]]!;
    const last = windows[periods[periods.length - 1]]!;
    if (first.start !== session.startMinutes || last.end !== session.endMinutes) adjusted++;
    let runStart = 0;
    for (let at = 1; at <= periods.length; at++) {
      if (at < periods.length && periods[at] === periods[at - 1] + 1) continue;
      mapped.push({ ...session, periodIndex: periods[runStart], duration: at - runStart });
      runStart = at;
    }
  }
  return { mapped, warnings, adjusted };
}

/** 480, 540 → "8h-9h"; 615, 735 → "10h15-12h15". */
export function formatPeriodLabel(start: number, end: number): string {
  const clock = (minutes: number) => {
    const rest = minutes % 60;
    return `${Math.floor(minutes / 60)}h${rest === 0 ? '' : String(rest).padStart(2, '0')}`;
  };
  return `${clock(start)}-${clock(end)}`;
}

const capitalised = (name: string) => name[0].toUpperCase() + name.slice(1);

/** A grid from the files' own clock times: hour-long periods, gaps left out, Monday to at least Friday. */
export function buildGridFromSessions(sessions: readonly ParsedSession[]): TimeGrid {
  const lastDay = Math.max(4, ...sessions.map((session) => session.day));
  const days = dayNames.slice(0, lastDay + 1).map(capitalised);
  const cuts = [...new Set(sessions.flatMap((session) => [session.startMinutes, session.endMinutes]))].sort(
    (a, b) => a - b,
  );
  const periods: Period[] = [];
  for (let at = 0; at + 1 < cuts.length; at++) {
    const [from, to] = [cuts[at], cuts[at + 1]];
    if (!sessions.some((session) => session.startMinutes < to && session.endMinutes > from)) continue;
    let start = from;
    while (to - start > 75) {
      periods.push({ label: formatPeriodLabel(start, start + 60), is_break: false });
      start += 60;
    }
    periods.push({ label: formatPeriodLabel(start, to), is_break: false });
  }
  return { days, periods };
}

/** What the import commands receive for a mapped course. */
export function toImportedSession(session: MappedSession): ImportedSession {
  return {
    day: session.day,
    period: session.periodIndex,
    duration: session.duration,
    subject_name: session.subjectName,
    teacher_name: session.teacherName,
    ...(session.teacherId !== undefined && { teacher_id: session.teacherId }),
  };
}
