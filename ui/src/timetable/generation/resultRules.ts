import type { FaultCounters, TimetableFaults } from '../../lib/commandAnswers';
import type {
  GenerationHistoryEntry,
  GenerationResult,
  Institution,
  QualityBreakdown,
} from '../../lib/documentTypes';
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

export interface QualityTile {
  label: string;
  /** The stored quality figure, rounded: "85 %". */
  figure: string;
  /** The same figure as the bar's fill, 0 to 100. */
  fill: number;
  /** What the figure stands for: the number of faults under the heading. */
  caption: string;
  role: Role;
}

const headings: ReadonlyArray<[keyof FaultCounters, string]> = [
  ['teachers', 'Enseignants'],
  ['classes', 'Classes'],
  ['gaps', 'Trous'],
  ['preferences', 'Préférences'],
];

/**
 * A stored quality figure stops at 20 faults (100 for none, 5 less per fault): below that it
 * still tells the count, beyond it only that there are 20 or more.
 */
function countOfFigure(figure: number): number | null {
  return figure > 0 ? Math.round((100 - figure) / 5) : null;
}

/** Rounded to the nearest integer, halves up, within 0–100. */
const roundedFigure = (figure: number) => Math.min(100, Math.max(0, Math.floor(figure + 0.5)));

/**
 * The result panel's four tiles: each heading's quality figure and a bar filled to it, and under
 * it the number of faults the figure stands for, green for none, amber for faults against soft
 * rules only, red only when a hard rule is broken. The counts come from `count_timetable_faults`;
 * until they arrive (or when it fails) the caption tells what the stored figure can, without the
 * hard/soft split.
 */
export function qualityTiles(breakdown: QualityBreakdown, faults: TimetableFaults | null): QualityTile[] {
  return headings.map(([key, label]) => {
    const fill = roundedFigure(breakdown[key]);
    const tile = (caption: string, role: Role) => ({ label, figure: `${fill} %`, fill, caption, role });
    if (faults === null) {
      const count = countOfFigure(breakdown[key]);
      if (count === 0) return tile('aucun écart', 'good');
      return tile(`${count === null ? '20 ou plus' : count} écart(s) aux contraintes`, 'warning');
    }
    const count = faults[key];
    const hard = faults.hard[key];
    if (count === 0) return tile('aucun écart', 'good');
    if (hard > 0) return tile(`${count} écart(s), dont ${hard} sur contrainte dure`, 'critical');
    return tile(`${count} écart(s) aux contraintes souples`, 'warning');
  });
}

/**
 * The result panel's line under the figure. With the fault counts, its soft violations are the
 * faults against soft rules (the stored total weighs each hard fault 1000) and the hard ones
 * follow.
 */
export function resultLine(result: GenerationResult, faults: TimetableFaults | null = null): string {
  const unplaced = result.unplaced_activity_ids.length;
  let line =
    unplaced === 0
      ? 'Toutes les activités ont trouvé une place, sans conflit.'
      : `${unplaced} activité(s) non placée(s) — essayez de relâcher certaines contraintes ou de régénérer.`;
  if (faults === null) {
    if (result.soft_violations > 0) line += ` · ${result.soft_violations} violation(s) de contrainte souple.`;
    return line;
  }
  const total = (counters: FaultCounters) => headings.reduce((sum, [key]) => sum + counters[key], 0);
  const hard = total(faults.hard);
  const soft = total(faults) - hard;
  if (soft > 0) line += ` · ${soft} violation(s) de contrainte souple.`;
  if (hard > 0) line += ` · ${hard} violation(s) de contrainte dure.`;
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
    // A stopped run keeps the best timetable found so far: its figures are its own, but a full
    // run might have done better, so the list says it was stopped.
    const stopped = entry.result.cancelled ? "Arrêtée par l'utilisateur · " : '';
    return {
      id: entry.id,
      when: historyDate(entry.generated_at, timeZone),
      figure: `${stopped}${resultPercent(entry.result)}% placées${unplaced > 0 ? ` · ${unplaced} non placée(s)` : ''}`,
      good: unplaced === 0,
      current: isCurrent,
    };
  });
}
