// Dates that contradict themselves: the backend's calendar commands refuse them with the same
// texts, so a script through the loopback hears what the dialog says.
import { requiredProblem } from '../../lib/formTexts';

/** "2026-10-05" → "05/10/2026"; any other text as it is. */
export function frenchDate(date: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  return match ? `${match[3]}/${match[2]}/${match[1]}` : date;
}

/** Why an end date cannot go with a start date (dates compare as "YYYY-MM-DD" texts); null when it can. */
export function reversedDates(
  startField: string,
  start: string,
  endField: string,
  end: string,
): string | null {
  if (start === '' || end === '' || end >= start) return null;
  return `« ${endField} » (${frenchDate(end)}) ne peut pas précéder « ${startField} » (${frenchDate(start)}).`;
}

/** The year's bounds: either may be left empty, but the end may not come before the start. */
export function yearBoundsProblem(start: string, end: string): string | null {
  return reversedDates('Début des cours', start, 'Fin du programme', end);
}

/** A holiday, feast or public holiday: a label, a first and a last day, in that order. */
export function holidayProblems(label: string, start: string, end: string): string[] {
  const problems: string[] = [];
  if (label.trim() === '') problems.push(requiredProblem('Libellé'));
  if (start === '') problems.push(requiredProblem('Du'));
  if (end === '') problems.push(requiredProblem('Au'));
  const reversed = reversedDates('Du', start, 'Au', end);
  if (reversed !== null) problems.push(reversed);
  return problems;
}
