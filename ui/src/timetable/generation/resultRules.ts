import type { GenerationHistoryEntry, GenerationResult, Institution } from '../../lib/documentTypes';
import { placedPercent } from '../../lib/placedPercent';

export type Role = 'good' | 'warning' | 'critical';

/** The placed share a result shows: never 100 while a session is unplaced. */
export const resultPercent = (result: GenerationResult) =>
  placedPercent(result.score, result.unplaced_activity_ids.length);

export interface StatusBadge {
  good: boolean;
  text: string;
  title: string;
}

/** The toolbar's summary of the current timetable; none before the first generation. */
export function statusBadge(result: GenerationResult | null): StatusBadge | null {
  if (result === null) return null;
  const unplaced = result.unplaced_activity_ids.length;
  const alerts = result.diagnostics.length;
  let text = unplaced === 0 ? '100 % placé' : `${unplaced} non placée${unplaced > 1 ? 's' : ''}`;
  if (alerts > 0) text += ` · ${alerts} alerte${alerts > 1 ? 's' : ''}`;
  const good = unplaced === 0 && alerts === 0;
  return {
    good,
    text,
    title: good ? 'Toutes les séances sont placées, aucune alerte' : 'Voir le détail et les explications',
  };
}

/** A quality tile's colour: good from 90, warning from 70, critical below. */
export function qualityRole(value: number): Role {
  if (value >= 90) return 'good';
  if (value >= 70) return 'warning';
  return 'critical';
}

/** The result panel's line under the figure. */
export function resultLine(result: GenerationResult): string {
  const unplaced = result.unplaced_activity_ids.length;
  let line =
    unplaced === 0
      ? 'Toutes les activités ont trouvé une place, sans conflit.'
      : `${unplaced} activité(s) non placée(s) — essayez de relâcher certaines contraintes ou de régénérer.`;
  if (result.soft_violations > 0) line += ` · ${result.soft_violations} violation(s) de contrainte souple.`;
  return line;
}

/** "Subject — classes (teachers)" of an unplaced session; names that no longer exist are left out. */
export function unplacedSummary(project: Institution, activityId: string): string {
  const activity = project.activities.find((known) => known.id === activityId);
  if (!activity) return 'Activité inconnue';
  const namesOf = (ids: readonly string[], records: ReadonlyArray<{ id: string; name: string }>) => {
    const names = ids.flatMap((id) => {
      const record = records.find((known) => known.id === id);
      return record ? [record.name] : [];
    });
    return names.length === 0 ? '?' : names.join(', ');
  };
  const subject = project.subjects.find((known) => known.id === activity.subject_id)?.name ?? '?';
  return `${subject} — ${namesOf(activity.student_set_ids, project.student_sets)} (${namesOf(activity.teacher_ids, project.teachers)})`;
}

export interface HistoryLine {
  id: string;
  when: string;
  figure: string;
  good: boolean;
  /** The version on screen now: it has nothing to restore. */
  current: boolean;
}

/** "14 mars 2026 à 09:05" in French, in the given time zone (the computer's by default). */
export function historyDate(unixSeconds: number, timeZone?: string): string {
  const date = new Date(unixSeconds * 1000);
  const day = date.toLocaleDateString('fr-FR', { day: '2-digit', month: 'long', year: 'numeric', timeZone });
  const time = date.toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit', timeZone });
  return `${day} à ${time}`;
}

/**
 * The earlier versions, newest first. The one whose result is the timetable on screen is marked
 * current; every other, the newest included, can be restored (after restoring an older version
 * the newest must stay reachable).
 */
export function historyLines(
  history: readonly GenerationHistoryEntry[],
  current: GenerationResult | null,
  timeZone?: string,
): HistoryLine[] {
  const currentText = current === null ? null : JSON.stringify(current);
  let currentFound = false;
  return [...history].reverse().map((entry) => {
    const isCurrent = !currentFound && currentText !== null && JSON.stringify(entry.result) === currentText;
    if (isCurrent) currentFound = true;
    const unplaced = entry.result.unplaced_activity_ids.length;
    return {
      id: entry.id,
      when: historyDate(entry.generated_at, timeZone),
      figure: `${resultPercent(entry.result)}% placées${unplaced > 0 ? ` · ${unplaced} non placée(s)` : ''}`,
      good: unplaced === 0,
      current: isCurrent,
    };
  });
}
