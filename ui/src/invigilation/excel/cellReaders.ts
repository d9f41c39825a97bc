/** A cell's value as the spreadsheet library gives it. */
export type CellValue = unknown;

function unwrap(value: CellValue): CellValue {
  if (value !== null && typeof value === 'object' && !(value instanceof Date) && 'result' in value) {
    return (value as { result: unknown }).result;
  }
  return value;
}

export function cellText(raw: CellValue): string {
  const value = unwrap(raw);
  if (value === null || value === undefined) return '';
  if (value instanceof Date) return value.toISOString();
  if (typeof value === 'object') {
    if ('richText' in value && Array.isArray(value.richText)) {
      return value.richText.map((run: { text?: string }) => run.text ?? '').join('');
    }
    if ('formula' in value || 'sharedFormula' in value) return '';
    if ('text' in value) return String((value as { text: unknown }).text);
  }
  return String(value).trim();
}

const two = (n: number | string) => String(n).padStart(2, '0');

/** "2027-01-18" from a date value, "2027-1-18…" or "18/01/27"; null otherwise. */
export function cellDate(raw: CellValue): string | null {
  const value = unwrap(raw);
  if (value instanceof Date)
    return `${value.getUTCFullYear()}-${two(value.getUTCMonth() + 1)}-${two(value.getUTCDate())}`;
  const text = cellText(value);
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})/.exec(text);
  if (iso) return `${iso[1]}-${two(iso[2])}-${two(iso[3])}`;
  const french = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2,4})/.exec(text);
  if (french)
    return `${french[3].length === 2 ? `20${french[3]}` : french[3]}-${two(french[2])}-${two(french[1])}`;
  return null;
}

/** "HH:MM" from a time value, a fraction of a day, or a text such as "8h", "14.30", "10:15". */
export function cellStart(raw: CellValue): string | null {
  const value = unwrap(raw);
  if (value instanceof Date) return `${two(value.getUTCHours())}:${two(value.getUTCMinutes())}`;
  if (typeof value === 'number' && value < 1) {
    const minutes = Math.round(value * 1440);
    return `${two(Math.floor(minutes / 60))}:${two(minutes % 60)}`;
  }
  const match = /(\d{1,2})\s*[h:.]\s*(\d{2})?/i.exec(cellText(value));
  return match ? `${two(match[1])}:${match[2] ?? '00'}` : null;
}

/** Decimal hours from a number or a text such as "2", "1,5", "2h30"; null otherwise. */
export function cellHours(raw: CellValue): number | null {
  const value = unwrap(raw);
  if (typeof value === 'number') return value;
  const match = /(\d+(?:\.\d+)?)\s*h?\s*(\d{2})?/i.exec(cellText(value).replace(',', '.'));
  if (!match) return null;
  return Number(match[1]) + (match[2] ? Number(match[2]) / 60 : 0);
}
