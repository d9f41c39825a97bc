import { monthNames as months } from '../lib/followUp/civilDate';

/** A document's generation date: the local date in French long form, "12 décembre 2026". */
export function generationDate(now: Date = new Date()): string {
  return `${now.getDate()} ${months[now.getMonth()]} ${now.getFullYear()}`;
}

/** Decimal hours as text: 2 h, 1 h 30, 0 h 05. */
export function formatHours(hours: number): string {
  const minutes = Math.round(hours * 60);
  const whole = Math.floor(minutes / 60);
  const rest = minutes - whole * 60;
  return rest === 0 ? `${whole} h` : `${whole} h ${String(rest).padStart(2, '0')}`;
}

/** A suggested file name with the characters no file name may hold replaced by "_". */
export function cleanFileName(name: string): string {
  return name.replace(/[\\/:*?"<>|]/g, '_');
}
