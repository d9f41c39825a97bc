/** Decimal text with a comma or a point; NaN when it cannot be read. */
export function readDecimal(text: string): number {
  const trimmed = text.trim().replace(',', '.');
  return trimmed === '' || !/^[-+]?\d*\.?\d+$/.test(trimmed) ? Number.NaN : Number(trimmed);
}

/** A whole number written alone; NaN otherwise ("2,5" and "x" are not whole numbers). */
export function readWhole(text: string): number {
  const trimmed = text.trim();
  return /^[-+]?\d+$/.test(trimmed) ? Number(trimmed) : Number.NaN;
}

/** Exam length: at least half an hour, one hour when unreadable. */
export function readDuration(text: string): number {
  const value = readDecimal(text);
  return Number.isNaN(value) ? 1 : Math.max(0.5, value);
}

/** Surveillants per class: the whole number typed, 1 otherwise. */
export function readRequired(text: string): number {
  const value = readWhole(text);
  return Number.isNaN(value) ? 1 : value;
}

/** A setting in hours: never negative, 0 when unreadable. */
export function readHoursSetting(text: string): number {
  const value = readDecimal(text);
  return Number.isNaN(value) ? 0 : Math.max(0, value);
}

/** A count setting: never negative, 0 when unreadable. */
export function readCountSetting(text: string): number {
  const value = Number.parseInt(text, 10);
  return Number.isNaN(value) ? 0 : Math.max(0, value);
}

const clockTime = /^(\d{1,2})\s*(?:[h:.]\s*(\d{2})?)?$/i;

/** "8h", "8h30", "8:30", "08h30", "8" → "08:00" / "08:30"; null for anything else, 24h and on included. */
export function readClockTime(text: string): string | null {
  const match = clockTime.exec(text.trim());
  if (!match) return null;
  const [hours, minutes] = [Number(match[1]), Number(match[2] ?? '0')];
  if (hours > 23 || minutes > 59) return null;
  return `${String(hours).padStart(2, '0')}:${String(minutes).padStart(2, '0')}`;
}

/** "2027-02-28" is a day of the calendar; "2027-13-32" and "2027-02-29" are not. */
export function isCalendarDate(date: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!match) return false;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  // Day 0 of the next month is the last day of this one.
  const lastDay = new Date(Date.UTC(year, month, 0)).getUTCDate();
  return month >= 1 && month <= 12 && day >= 1 && day <= lastDay;
}

/** "08:30" is a time of the day, from 00:00 to 23:59; "25:00" and "8:30" are not. */
export function isClockTime(time: string): boolean {
  const match = /^(\d{2}):(\d{2})$/.exec(time);
  return match !== null && Number(match[1]) <= 23 && Number(match[2]) <= 59;
}
