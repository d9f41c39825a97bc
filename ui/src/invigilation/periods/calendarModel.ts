import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { isoDate, localDate } from '../board/boardModel';

const weekdayNames = ['Dimanche', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'];

/** The hours of the calendar dialog, 7h to 18h. */
export const calendarHours = Array.from({ length: 12 }, (_, index) => 7 + index);

/**
 * The days shown from `start` over `weeks` weeks: those whose French weekday name is written
 * exactly so in the grid's days, or every day when the grid has none.
 */
export function calendarDays(
  project: Institution,
  start: string,
  weeks: number,
): { date: string; weekday: string }[] {
  const grid = project.time_grid.days;
  const days: { date: string; weekday: string }[] = [];
  const day = localDate(start);
  for (let index = 0; index < weeks * 7; index++) {
    const weekday = weekdayNames[day.getDay()];
    if (grid.length === 0 || grid.includes(weekday)) days.push({ date: isoDate(day), weekday });
    day.setDate(day.getDate() + 1);
  }
  return days;
}

const startHour = (session: SurveillanceSession) => Number.parseInt(session.start_time.slice(0, 2), 10);

/** Whether an exam starts in that hour of that day or is still running then. */
export function cellTaken(sessions: readonly SurveillanceSession[], date: string, hour: number): boolean {
  return sessions.some((session) => {
    if (session.date !== date) return false;
    const from = startHour(session);
    return from === hour || (hour > from && hour < from + session.duration_hours);
  });
}

/** The first date of the period's exams, or today in UTC. */
export function calendarStart(sessions: readonly SurveillanceSession[], today = new Date()): string {
  const dates = sessions
    .map((s) => s.date)
    .filter((d) => d !== '')
    .sort();
  return dates[0] ?? today.toISOString().slice(0, 10);
}

export { startHour };
