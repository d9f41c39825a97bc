// What the weekly grid may not hold: a period that ends before it starts, or two periods that share
// minutes. The backend's set_time_grid refuses the same grids with the same texts, so a script
// through the loopback hears what the page says.
import type { Institution, Period } from '../../lib/documentTypes';
import { plural } from '../shared/texts';

const clockLabel = /^(\d{1,2})h(\d{2})?-(\d{1,2})h(\d{2})?(?: \(.*\))?$/;

/** The minutes a label writes, "8h30-9h30 (Récréation)" → 510 to 570; null for a label without times. */
export function periodTimes(label: string): { start: number; end: number } | null {
  const match = clockLabel.exec(label);
  if (!match) return null;
  return {
    start: Number(match[1]) * 60 + Number(match[2] ?? 0),
    end: Number(match[3]) * 60 + Number(match[4] ?? 0),
  };
}

/** "« a »", "« a » et « b »", "« a », « b » et « c »". */
function quotedList(labels: readonly string[]): string {
  const quoted = labels.map((label) => `« ${label} »`);
  return quoted.length <= 1 ? quoted.join('') : `${quoted.slice(0, -1).join(', ')} et ${quoted.at(-1)}`;
}

export const reversedPeriod = (label: string) =>
  `Le créneau « ${label} » ne finit pas après son début : l'heure « à » doit suivre l'heure « De ».`;

/**
 * The first fault of a grid, in period order: a period that does not end after it starts, or one
 * that overlaps earlier periods (all of them named). Periods may stand in any order; labels
 * without clock times are not checked.
 */
export function gridProblem(periods: readonly Period[]): string | null {
  const times = periods.map((period) => periodTimes(period.label));
  for (const [index, period] of periods.entries()) {
    const own = times[index];
    if (own === null) continue;
    if (own.end <= own.start) return reversedPeriod(period.label);
    const overlapped = periods.filter((_, earlier) => {
      const other = times[earlier];
      return earlier < index && other !== null && other.start < own.end && own.start < other.end;
    });
    if (overlapped.length > 0)
      return `Le créneau « ${period.label} » chevauche ${quotedList(overlapped.map((entry) => entry.label))}.`;
  }
  return null;
}

/** The sessions of the timetable that take up a period: they leave the timetable if it becomes a break. */
export function sessionsInPeriod(project: Institution, period: number): number {
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  return (project.last_generation?.placements ?? []).filter((placement) => {
    const activity = activities.get(placement.activity_id);
    if (!activity) return false;
    const duration = activity.blocks[placement.block_index]?.duration ?? 1;
    return placement.start.period <= period && period < placement.start.period + duration;
  }).length;
}

/** The question asked before a period holding sessions becomes a break. */
export function breakQuestion(label: string, sessions: number): string {
  return `Marquer « ${label} » comme pause retire ${plural(sessions, 'séance')} de l'emploi du temps (${sessions > 1 ? 'elles repassent' : 'elle repasse'} dans les cours non placés). Continuer ?`;
}
