import type { Period } from '../../lib/documentTypes';
import { gridProblem } from './gridChecks';

/** A pause of the generator: its name, its start as "HH:MM" and its length in minutes. */
export interface Pause {
  name: string;
  start: string;
  minutes: number;
}

export interface GeneratorFields {
  dayStart: string;
  dayEnd: string;
  pauses: Pause[];
}

export const initialGeneratorFields: GeneratorFields = {
  dayStart: '08:00',
  dayEnd: '18:00',
  pauses: [
    { name: 'Récréation', start: '10:00', minutes: 15 },
    { name: 'Pause déjeuner', start: '12:00', minutes: 180 },
  ],
};

/** "08:30" → 510; a missing minute part counts 0; null for a text that is no clock time. */
export function minutesOfClock(text: string): number | null {
  const match = /^(\d{1,2})(?::(\d{1,2}))?$/.exec(text.trim());
  if (!match) return null;
  return Number(match[1]) * 60 + Number(match[2] ?? 0);
}

/** 510 → "08:30", as a time field holds it. */
export function clockOfMinutes(minutes: number): string {
  const hours = Math.floor(minutes / 60);
  return `${String(hours).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

/** A time as a period label writes it: 480 → "8h", 510 → "8h30". */
export function labelTime(minutes: number): string {
  const rest = minutes % 60;
  return `${Math.floor(minutes / 60)}h${rest === 0 ? '' : String(rest).padStart(2, '0')}`;
}

export function periodLabel(start: number, end: number): string {
  return `${labelTime(start)}-${labelTime(end)}`;
}

/**
 * The day cut into one-hour lessons from `dayStart` to `dayEnd`, a lesson shortened where a pause
 * begins, each pause a break labelled with its name. Pauses from `dayEnd` on are left out.
 */
export function generatePeriods(fields: GeneratorFields): Period[] {
  const start = minutesOfClock(fields.dayStart);
  const end = minutesOfClock(fields.dayEnd);
  if (start === null || end === null) return [];
  const pauses = fields.pauses
    .map((pause) => ({
      name: pause.name.trim() || 'Pause',
      start: minutesOfClock(pause.start),
      minutes: Math.max(1, Math.trunc(pause.minutes) || 0),
    }))
    .filter((pause): pause is { name: string; start: number; minutes: number } => pause.start !== null)
    .sort((a, b) => a.start - b.start);
  const periods: Period[] = [];
  let time = start;
  let next = 0;
  while (time < end) {
    const pause = pauses[next];
    if (pause !== undefined && pause.start <= time) {
      const pauseEnd = pause.start + pause.minutes;
      periods.push({ label: `${periodLabel(pause.start, pauseEnd)} (${pause.name})`, is_break: true });
      time = pauseEnd;
      next += 1;
      continue;
    }
    const lessonEnd = Math.min(time + 60, pause?.start ?? Infinity, end);
    if (lessonEnd <= time) break;
    periods.push({ label: periodLabel(time, lessonEnd), is_break: false });
    time = lessonEnd;
  }
  return periods;
}

/**
 * Why the generated periods cannot replace the grid: a day that ends before it starts (which
 * would empty the grid), or pauses that overlap one another. Null when they can.
 */
export function generatorProblem(fields: GeneratorFields): string | null {
  const start = minutesOfClock(fields.dayStart);
  const end = minutesOfClock(fields.dayEnd);
  if (start === null || end === null) return 'Indiquez « Début de journée » et « Fin de journée ».';
  if (end <= start)
    return `« Fin de journée » (${fields.dayEnd}) doit être après « Début de journée » (${fields.dayStart}).`;
  return gridProblem(generatePeriods(fields));
}

const time = String.raw`(\d{1,2})h(\d{2})?`;
const startOfLabel = new RegExp(`^${time}-`);
const endOfLabel = new RegExp(String.raw`-${time}(?: \((.*)\))?$`);
const breakLabel = new RegExp(String.raw`^${time}-${time}(?: \((.*)\))?$`);

const minutesOf = (hours: string, minutes: string | undefined) => Number(hours) * 60 + Number(minutes ?? 0);

/**
 * The generator's fields read back from the current grid where its labels allow: the day's start
 * and end (both or neither) and the breaks written "time-time (name)". What cannot be read keeps
 * the earlier value.
 */
export function fieldsFromPeriods(periods: readonly Period[], earlier: GeneratorFields): GeneratorFields {
  const fields = { ...earlier };
  const first = periods.length > 0 ? startOfLabel.exec(periods[0].label) : null;
  const last = periods.length > 0 ? endOfLabel.exec(periods[periods.length - 1].label) : null;
  if (first && last) {
    fields.dayStart = clockOfMinutes(minutesOf(first[1], first[2]));
    fields.dayEnd = clockOfMinutes(minutesOf(last[1], last[2]));
  }
  const pauses: Pause[] = [];
  for (const period of periods) {
    if (!period.is_break) continue;
    const match = breakLabel.exec(period.label);
    if (!match) continue;
    const pauseStart = minutesOf(match[1], match[2]);
    const pauseEnd = minutesOf(match[3], match[4]);
    pauses.push({
      name: match[5]?.trim() || 'Pause',
      start: clockOfMinutes(pauseStart),
      minutes: Math.max(1, pauseEnd - pauseStart),
    });
  }
  if (pauses.length > 0) fields.pauses = pauses;
  return fields;
}
