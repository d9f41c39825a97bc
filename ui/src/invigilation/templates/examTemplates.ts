import { foldAccents } from '../../lib/classNames';
import type { Institution, JsonValue, StudentSet } from '../../lib/documentTypes';
import { isoDate, localDate } from '../board/boardModel';
import type { ImportRow } from '../excel/planSheet';
import { levelsNamed, normalised } from '../excel/planSheet';
import { readClockTime } from '../formReaders';
import { minutesOf, overlaps } from '../lookups';

export interface TemplateRow {
  /** Several disciplines separated by "/" are sat in parallel. */
  discipline: string;
  durationHours: number;
  levels: string[];
  /** "L", "S", or empty for every series. */
  series?: string;
}

export interface ExamTemplate {
  id: string;
  name: string;
  description: string;
  rows: TemplateRow[];
  builtIn?: boolean;
}

export const templateLevels = [
  'Sixième',
  'Cinquième',
  'Quatrième',
  'Troisième',
  'Seconde',
  'Première',
  'Terminale',
];
const college = templateLevels.slice(0, 4);
const lycee = templateLevels.slice(4);
const row = (discipline: string, durationHours: number, levels: string[], series = ''): TemplateRow => ({
  discipline,
  durationHours,
  levels,
  series,
});

export const builtInTemplates: ExamTemplate[] = [
  {
    id: 'compo-college',
    name: 'Composition — Collège (6e à 3e)',
    description: 'Composition semestrielle harmonisée du premier cycle.',
    builtIn: true,
    rows: [
      row('Français', 2, ['Sixième', 'Cinquième']),
      row('Français', 3, ['Quatrième', 'Troisième']),
      row('Mathématiques', 2, college),
      row('Anglais', 2, college),
      row('Histoire-Géographie', 2, college),
      row('Sciences de la Vie et de la Terre', 2, college),
      row('Physique-Chimie', 2, ['Quatrième', 'Troisième']),
      row('Espagnol / Arabe', 2, ['Quatrième', 'Troisième']),
    ],
  },
  {
    id: 'bfem-blanc',
    name: 'BFEM blanc (Troisième)',
    description: "Examen blanc du BFEM, sur le modèle de l'examen national.",
    builtIn: true,
    rows: [
      row('Français', 3, ['Troisième']),
      row('Mathématiques', 2, ['Troisième']),
      row('Sciences de la Vie et de la Terre', 1.5, ['Troisième']),
      row('Physique-Chimie', 1.5, ['Troisième']),
      row('Histoire-Géographie', 2, ['Troisième']),
      row('Anglais', 2, ['Troisième']),
      row('Espagnol / Arabe', 2, ['Troisième']),
    ],
  },
  {
    id: 'compo-lycee-l',
    name: 'Composition — Lycée série L',
    description: 'Seconde, Première et Terminale littéraires.',
    builtIn: true,
    rows: [
      row('Philosophie', 4, ['Terminale'], 'L'),
      row('Français', 4, ['Seconde', 'Première'], 'L'),
      row('Histoire-Géographie', 3, lycee, 'L'),
      row('Anglais', 3, lycee, 'L'),
      row('Espagnol / Arabe', 3, lycee, 'L'),
      row('Mathématiques', 2, lycee, 'L'),
      row('Sciences de la Vie et de la Terre', 2, ['Seconde', 'Première'], 'L'),
    ],
  },
  {
    id: 'compo-lycee-s',
    name: 'Composition — Lycée série S',
    description: 'Seconde, Première et Terminale scientifiques.',
    builtIn: true,
    rows: [
      row('Mathématiques', 4, lycee, 'S'),
      row('Physique-Chimie', 4, lycee, 'S'),
      row('Sciences de la Vie et de la Terre', 3, lycee, 'S'),
      row('Philosophie', 4, ['Terminale'], 'S'),
      row('Français', 3, ['Seconde', 'Première'], 'S'),
      row('Anglais', 2, lycee, 'S'),
      row('Histoire-Géographie', 2, lycee, 'S'),
    ],
  },
  {
    id: 'bac-blanc',
    name: 'Bac blanc (Terminale L et S)',
    description: 'Examen blanc du baccalauréat, épreuves écrites.',
    builtIn: true,
    rows: [
      row('Philosophie', 4, ['Terminale']),
      row('Mathématiques', 4, ['Terminale'], 'S'),
      row('Mathématiques', 2, ['Terminale'], 'L'),
      row('Physique-Chimie', 4, ['Terminale'], 'S'),
      row('Sciences de la Vie et de la Terre', 3, ['Terminale'], 'S'),
      row('Histoire-Géographie', 4, ['Terminale'], 'L'),
      row('Histoire-Géographie', 2, ['Terminale'], 'S'),
      row('Anglais', 3, ['Terminale']),
      row('Espagnol / Arabe', 3, ['Terminale'], 'L'),
    ],
  },
];

/**
 * The saved templates that have the expected shape. Saved templates come from project files: an
 * entry of another shape is left out of the list (and kept as it is when the list is saved).
 */
export function savedTemplates(stored: readonly JsonValue[]): ExamTemplate[] {
  return stored.filter(isTemplate) as unknown as ExamTemplate[];
}

function isTemplate(value: JsonValue): boolean {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const entry = value as Record<string, JsonValue>;
  return (
    typeof entry.id === 'string' &&
    typeof entry.name === 'string' &&
    Array.isArray(entry.rows) &&
    entry.rows.every((r) => {
      if (r === null || typeof r !== 'object' || Array.isArray(r)) return false;
      const fields = r as Record<string, JsonValue>;
      return (
        typeof fields.discipline === 'string' &&
        typeof fields.durationHours === 'number' &&
        Array.isArray(fields.levels) &&
        fields.levels.every((level) => typeof level === 'string')
      );
    })
  );
}

/**
 * The words schools write for a lycée level before the series, longest first so that "Tle"
 * is not read as "T" followed by "le": "Seconde", "2nde", "Sec", "1ère", "Pre", "Tle", "Ter", and
 * the lone "T" of "TL1" and digit of "1S2".
 */
const lyceeLevelWord =
  /^(terminale|term|tle|ter|premiere|prem|pre|1ere|1re|1er|1e|seconde|second|sec|2nde|2nd|2de|2e|t|1|2)/;

/**
 * The series of a class, read from the forms schools write: "Sec L1", "2nde L1", "1ère S1",
 * "Pre S1", "Première L", "TL1", "Ter L1", "Terminale L'1". The series is a lone L or S (no
 * letter after it), so the S of "Sec" or "Six" is never one; a class without it has none.
 */
export function seriesOfClassName(name: string): string | null {
  const rest = foldAccents(name).toLowerCase().trim().replace(lyceeLevelWord, '');
  const series = /^[\s.\-_]*([ls])(?![a-z])/.exec(rest);
  return series ? series[1].toUpperCase() : null;
}

/**
 * "8h, 10h30; 15h" → ["08:00", "10:30", "15:00"], and the parts that are no time ("midi"), so that
 * the dialog names them instead of dropping them silently.
 */
export function readPassingTimes(text: string): { times: string[]; unread: string[] } {
  const times: string[] = [];
  const unread: string[] = [];
  const take = (time: string) => times.includes(time) || times.push(time);
  for (const part of text.split(/[,;/]/).map((p) => p.trim())) {
    if (part === '') continue;
    const whole = readClockTime(part);
    if (whole !== null) {
      take(whole);
      continue;
    }
    // "08:00 10:30 midi": each word on its own.
    for (const word of part.split(/\s+/)) {
      const time = readClockTime(word);
      if (time === null) unread.push(word);
      else take(time);
    }
  }
  return { times, unread };
}

export function passingTimes(text: string): string[] {
  return readPassingTimes(text).times;
}

export function unreadTimeWarning(part: string): string {
  return `Horaire de passage « ${part} » illisible : il est ignoré (écrivez par exemple 8h, 8h30 ou 08:30).`;
}

const weekdays = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];
/** However large the number of days asked, the search never looks further than a year. */
const longestSearch = 366;

/** The school days from `first` on, `count` of them at most. */
export function examDays(project: Institution, first: string, count: number): string[] {
  const school = new Set(project.time_grid.days.map(normalised));
  const days: string[] = [];
  const wanted = Math.max(1, Math.floor(count) || 1);
  const looked = Math.min(wanted * 3 + 7, longestSearch);
  const day = localDate(first);
  for (let index = 0; index < looked && days.length < wanted; index++) {
    if (school.size === 0 || school.has(weekdays[day.getDay()])) days.push(isoDate(day));
    day.setDate(day.getDate() + 1);
  }
  return days;
}

/** "Philosophie (Terminale, série L)": a template row as its notices name it. */
function rowLabel(templateRow: TemplateRow): string {
  const levels = templateRow.levels.length > 0 ? templateRow.levels.join(', ') : 'aucun niveau';
  return `${templateRow.discipline} (${levels}${templateRow.series ? `, série ${templateRow.series}` : ''})`;
}

/**
 * The classes a template row is sat by, or why it has none. "Terminale" of a template is every
 * level named "Terminale …" ("Terminale L", "Terminale S").
 */
function classesOfRow(
  templateRow: TemplateRow,
  levels: readonly StudentSet[],
  classes: readonly StudentSet[],
): { classes: StudentSet[]; missing: string | null } {
  const wanted = new Set(templateRow.levels.flatMap((name) => levelsNamed(name, levels)).map((l) => l.id));
  if (wanted.size === 0) {
    return { classes: [], missing: "aucun niveau de l'établissement ne porte ce nom" };
  }
  const where = wanted.size > 1 ? 'ces niveaux' : 'ce niveau';
  const ofLevels = classes.filter((set) => set.parent_id !== null && wanted.has(set.parent_id));
  if (ofLevels.length === 0) return { classes: [], missing: `aucune classe dans ${where}` };
  const ofSeries = templateRow.series
    ? ofLevels.filter((set) => seriesOfClassName(set.name) === templateRow.series)
    : ofLevels;
  if (ofSeries.length === 0) {
    return { classes: [], missing: `aucune classe de série ${templateRow.series} dans ${where}` };
  }
  return { classes: ofSeries, missing: null };
}

/**
 * Places each template row at the first day and passing time at which none of its classes sits
 * another exam of the layout, so an exam is sat at the same time by all its classes. Rows become
 * import rows, one per parallel discipline; rows without a class or a place become notices.
 */
export function layOutTemplate(
  project: Institution,
  rows: readonly TemplateRow[],
  days: readonly string[],
  times: readonly string[],
): { rows: ImportRow[]; notices: string[] } {
  const levels = project.student_sets.filter((set) => set.level === 'Year');
  const classes = project.student_sets.filter((set) => set.level === 'Class');
  const booked = new Map<string, { date: string; start: number; end: number }[]>();
  const sorted = [...times].sort();
  const importRows: ImportRow[] = [];
  const notices: string[] = [];
  for (const templateRow of rows) {
    const found = classesOfRow(templateRow, levels, classes);
    if (found.missing !== null) {
      notices.push(`${rowLabel(templateRow)} : ${found.missing} — épreuve non posée.`);
      continue;
    }
    const rowClasses = found.classes;
    const minutes = Math.round(templateRow.durationHours * 60);
    let placed: { date: string; time: string } | null = null;
    for (const date of days) {
      for (const time of sorted) {
        const span = { start: minutesOf(time), end: minutesOf(time) + minutes };
        const clash = rowClasses.some((set) =>
          (booked.get(set.id) ?? []).some((b) => b.date === date && overlaps(span, b)),
        );
        if (!clash) {
          placed = { date, time };
          break;
        }
      }
      if (placed) break;
    }
    if (!placed) {
      notices.push(
        `${templateRow.discipline} (${templateRow.levels.join(', ')}) : plus de créneau libre — ajoutez un jour ou un horaire.`,
      );
      continue;
    }
    const start = minutesOf(placed.time);
    for (const set of rowClasses) {
      booked.set(set.id, [...(booked.get(set.id) ?? []), { date: placed.date, start, end: start + minutes }]);
    }
    for (const discipline of templateRow.discipline
      .split('/')
      .map((d) => d.trim())
      .filter((d) => d !== '')) {
      importRows.push({
        line: importRows.length + 1,
        date: placed.date,
        start: placed.time,
        hours: templateRow.durationHours,
        discipline,
        target: rowClasses.map((set) => set.name).join(', '),
        room: '',
        required: null,
        surveillants: [],
      });
    }
  }
  return { rows: importRows, notices };
}
