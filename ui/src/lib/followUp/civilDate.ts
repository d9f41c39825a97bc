/**
 * Calendar dates as the project stores them: "YYYY-MM-DD" texts, which compare as texts in calendar
 * order. Stepping goes through a whole day number (days since 1970-01-01) computed with integer
 * arithmetic, never through `Date` objects read back with local getters, so no time zone or
 * daylight-saving change can move a date. Only `todayDate` looks at the clock.
 */

const datePattern = /^(\d{4})-(\d{2})-(\d{2})$/;
const monthPattern = /^(\d{4})-(0[1-9]|1[0-2])$/;

/** Days of each month of a common year. */
const monthLengths = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

/** How many days the month has (1 = January). */
export function daysInMonth(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : monthLengths[month - 1];
}

interface CivilDate {
  year: number;
  month: number;
  day: number;
}

function readDate(text: string): CivilDate | null {
  const match = datePattern.exec(text);
  if (!match) return null;
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

function pad(value: number, width: number): string {
  return String(value).padStart(width, '0');
}

function writeDate({ year, month, day }: CivilDate): string {
  return `${pad(year, 4)}-${pad(month, 2)}-${pad(day, 2)}`;
}

/** Days since 1970-01-01 of a proleptic Gregorian date (the "days from civil" algorithm). */
function dayNumberOf({ year, month, day }: CivilDate): number {
  const shifted = month <= 2 ? year - 1 : year;
  const era = Math.floor(shifted / 400);
  const yearOfEra = shifted - era * 400;
  const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

/** The inverse of `dayNumberOf`. */
function dateOfDayNumber(dayNumber: number): CivilDate {
  const shifted = dayNumber + 719468;
  const era = Math.floor(shifted / 146097);
  const dayOfEra = shifted - era * 146097;
  const yearOfEra = Math.floor(
    (dayOfEra - Math.floor(dayOfEra / 1460) + Math.floor(dayOfEra / 36524) - Math.floor(dayOfEra / 146096)) /
      365,
  );
  const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
  const monthIndex = Math.floor((5 * dayOfYear + 2) / 153);
  const day = dayOfYear - Math.floor((153 * monthIndex + 2) / 5) + 1;
  const month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  return { year: yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

/** Whether the text is a real calendar date written "YYYY-MM-DD". */
export function isReadableDate(text: string): boolean {
  return readDate(text) !== null;
}

/** Days since 1970-01-01, or null for a text that is not a date. */
export function dayNumber(text: string): number | null {
  const date = readDate(text);
  return date === null ? null : dayNumberOf(date);
}

/** The date text of a day number. */
export function dateOfDay(dayNumber: number): string {
  return writeDate(dateOfDayNumber(dayNumber));
}

/** The date `days` calendar days after (or before, when negative) the given one; null when unreadable. */
export function addDays(text: string, days: number): string | null {
  const number = dayNumber(text);
  return number === null ? null : dateOfDay(number + days);
}

/** Weekday of a day number, Sunday 0 to Saturday 6 (1970-01-01 was a Thursday). */
export function weekdayOfDay(dayNumber: number): number {
  return (((dayNumber + 4) % 7) + 7) % 7;
}

/** Weekday of a date text, Sunday 0 to Saturday 6; null when unreadable. */
export function weekdayOf(text: string): number | null {
  const number = dayNumber(text);
  return number === null ? null : weekdayOfDay(number);
}

/** Whole days from `from` to `to` (negative when `to` comes first); null when either is unreadable. */
export function daysBetween(from: string, to: string): number | null {
  const start = dayNumber(from);
  const end = dayNumber(to);
  return start === null || end === null ? null : end - start;
}

/** The first and last dates of a month written "YYYY-MM"; null when unreadable. */
export function monthBounds(month: string): { start: string; end: string } | null {
  const match = monthPattern.exec(month);
  if (!match) return null;
  const year = Number(match[1]);
  const monthNumber = Number(match[2]);
  return {
    start: writeDate({ year, month: monthNumber, day: 1 }),
    end: writeDate({ year, month: monthNumber, day: daysInMonth(year, monthNumber) }),
  };
}

/** Today as the user's own calendar shows it (the local date, not the UTC one). */
export function todayDate(now: Date = new Date()): string {
  return writeDate({ year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() });
}

/** The French month names, January first, in lower case. */
export const monthNames = [
  'janvier',
  'février',
  'mars',
  'avril',
  'mai',
  'juin',
  'juillet',
  'août',
  'septembre',
  'octobre',
  'novembre',
  'décembre',
];

const weekdayNames = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** "2025-09" gives "Septembre 2025"; a text that is not a month comes back unchanged. */
export function monthLabel(month: string): string {
  const match = monthPattern.exec(month);
  if (!match) return month;
  return `${capitalised(monthNames[Number(match[2]) - 1])} ${Number(match[1])}`;
}

/** "2026-12-15" gives "15/12/2026", as dates read in French; a text that is not a date comes back unchanged. */
export function frenchDate(text: string): string {
  const date = readDate(text);
  return date === null ? text : `${pad(date.day, 2)}/${pad(date.month, 2)}/${pad(date.year, 4)}`;
}

/** "2024-09-02" gives "Lundi 2 septembre 2024"; a text that is not a date comes back unchanged. */
export function longDateLabel(text: string): string {
  const date = readDate(text);
  if (date === null) return text;
  const weekday = weekdayNames[weekdayOfDay(dayNumberOf(date))];
  return `${capitalised(weekday)} ${date.day} ${monthNames[date.month - 1]} ${date.year}`;
}
