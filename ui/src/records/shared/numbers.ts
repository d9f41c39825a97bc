import { atLeastProblem, numberProblem } from '../../lib/formTexts';

// Numbers typed by the user or read from a CSV cell. Only plain decimals count: "0x10", "1e3",
// "Infinity" or "12abc" are not numbers here, although JavaScript's Number() would read them.
const decimalPattern = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/;

/** The largest value of the project's whole-number fields (unsigned 32 bits). */
export const largestWhole = 4294967295;

/** A plain decimal written with a point, surrounding white space allowed; null otherwise. */
export function readDecimal(text: string): number | null {
  const trimmed = text.trim();
  return decimalPattern.test(trimmed) ? Number(trimmed) : null;
}

/** As a spreadsheet writes it: the first comma is the decimal separator ("18,5"). */
export function readDecimalWithComma(text: string): number | null {
  return readDecimal(text.replace(',', '.'));
}

/** A whole number the project can hold (0 to 2^32 − 1), or null. */
export function asStoredWhole(value: number | null): number | null {
  if (value === null || !Number.isInteger(value) || value < 0 || value > largestWhole) return null;
  return value;
}

/**
 * A number field whose text is read as it stands while typing (a pause's minutes, a custom
 * session's length): the whole part, at least 0 and within what the project holds; `fallback`
 * when the text is empty or not a number. The field shows what it became, so nothing is silent.
 */
export function wholePartOrDefault(text: string, fallback: number): number {
  const value = readDecimal(text);
  if (value === null) return fallback;
  return Math.min(largestWhole, Math.max(0, Math.trunc(value)));
}

/**
 * What a record form says of a count it must hold (pupils, a capacity, weekly hours): null when
 * the text is a whole number from `least` the project can hold, else the problem naming the field.
 * Nothing is rounded or clamped in silence: −10 pupils is refused, not stored as 0.
 */
export function countFieldProblem(label: string, text: string, least = 0): string | null {
  const count = countOf(text);
  if (count !== null && count >= least) return null;
  return least === 0 ? numberProblem(label) : atLeastProblem(label, least);
}

/**
 * A count typed in a rule's form (a daily maximum, a number of gaps or days): a whole number from 0
 * the project can hold, or null. An empty field is no number: it must never become a limit of 0.
 */
export function countOf(text: string): number | null {
  return asStoredWhole(readDecimal(text));
}

/**
 * Official weekly hours typed in a teacher form: null for an empty field, "invalid" for a text
 * that is not a whole number of hours from 0 (the project stores whole hours).
 */
export function officialHoursOf(text: string): number | null | 'invalid' {
  if (text.trim() === '') return null;
  return asStoredWhole(readDecimal(text)) ?? 'invalid';
}
