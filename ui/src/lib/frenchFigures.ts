/**
 * Figures as the user reads them: French grouping and decimal comma ("8 225", "12,5"), hours
 * with their unit ("8 225 h") and civil dates as day/month/year ("18/12/2026"). Every hour count
 * or date the interface writes for the user goes through here (a test of the interface's texts
 * refuses `toFixed` and raw "YYYY-MM-DD" dates elsewhere).
 */
import { frenchDate as civilFrenchDate } from './followUp/civilDate';

const numberFormat = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

/**
 * "8 225", "12,5", "0": grouped by thousands, at most one decimal. The groups are parted by a
 * no-break space rather than the narrow one of the French rules, which the PDF fonts lack.
 */
export function frenchNumber(value: number): string {
  return numberFormat.format(value === 0 ? 0 : value).replace(/\u202f/g, '\u00a0');
}

/** "8 225 h": the number, then a no-break space and "h". */
export function frenchHours(hours: number): string {
  return `${frenchNumber(hours)}\u00a0h`;
}

/** "2026-12-18" gives "18/12/2026"; a text that is not a date comes back unchanged. */
export function frenchDate(date: string): string {
  return civilFrenchDate(date);
}
