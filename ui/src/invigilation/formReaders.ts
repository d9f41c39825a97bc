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
