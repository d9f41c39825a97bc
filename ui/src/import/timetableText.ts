import { foldAccents } from '../lib/classNames';

export { foldAccents };

/** One course read from a file: day 0 is Monday, times in minutes since midnight. */
export interface ParsedSession {
  day: number;
  startMinutes: number;
  endMinutes: number;
  subjectName: string;
  /** May be empty: the file named no teacher. */
  teacherName: string;
  /** The project teacher meant, once the name is matched: namesakes share the name itself. */
  teacherId?: string;
  /** Set while the name fits several project teachers and nothing tells which: the preview asks. */
  namesakeIds?: string[];
}

/** One class timetable of a file: a worksheet, a PDF timetable or a Word table. */
export interface ParsedTimetable {
  className: string | null;
  level: string | null;
  establishment: string | null;
  sessions: ParsedSession[];
  warnings: string[];
}

export const dayNames = ['lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi', 'dimanche'];

/** "LUNDI 12/09" → 0, "Me rcredi" → 2; abbreviations ("Lun.", "Sam") are no day. */
export function dayIndexOf(text: string): number | null {
  const letters = foldAccents(text.trim().toLowerCase()).replace(/[^a-z]/g, '');
  const index = dayNames.findIndex((name) => letters.startsWith(name));
  return index < 0 ? null : index;
}

export function toMinutes(hours: string, minutes?: string): number {
  return Number(hours) * 60 + (minutes ? Number(minutes) : 0);
}

/** 485 → "08:05". */
export function formatClock(minutes: number): string {
  const two = (value: number) => String(value).padStart(2, '0');
  return `${two(Math.floor(minutes / 60))}:${two(minutes % 60)}`;
}

/** The time-range pattern every reader uses: "08:00 - 09:00", "8h-10h", "8h30 à 9h30", "10.00–12.00". */
export const timeRangePattern =
  /(\d{1,2})\s*[:h.]\s*(\d{2})?\s*(?:-|–|—|à|au?)\s*(\d{1,2})\s*[:h.]\s*(\d{2})?/i;

/** The first time range of the text; null when there is none or when it does not end after it starts. */
export function parseTimeRange(text: string): { startMinutes: number; endMinutes: number } | null {
  const match = timeRangePattern.exec(text);
  if (!match) return null;
  const startMinutes = toMinutes(match[1], match[2]);
  const endMinutes = toMinutes(match[3], match[4]);
  return endMinutes > startMinutes ? { startMinutes, endMinutes } : null;
}

export function collapseSpaces(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

const durationNote = /\(\s*\d+(?:[.,]\d+)?\s*h(?:eures?)?\s*\d*\s*\)/gi;
const openSubjectEnd = /(-|\b(?:de|de la|du|des|et|la|le))$/i;
const subjectContinuation = /^(et|de|du|des|la|le)\b/;
const roomLine = /^(salle\b.*|box\b.*|terrain\b.*|s\s?\d+)$/i;
const teacherLabel = /^(enseignant|professeur|prof)\s*:?\s*/i;

/** One timetable cell: the time range, the subject and the teacher on their lines; null when unusable. */
export function parseCourseCell(
  text: string,
): { startMinutes: number; endMinutes: number; subjectName: string; teacherName: string } | null {
  const range = parseTimeRange(text);
  if (!range) return null;
  const lines = text
    .replace(timeRangePattern, '\n')
    .replace(durationNote, '')
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '');
  if (lines.length === 0) return null;
  // Subject names broken over two lines ("Histoire et" / "Géographie") are joined again.
  while (lines.length >= 2 && (openSubjectEnd.test(lines[0]) || subjectContinuation.test(lines[1]))) {
    const next = lines.splice(1, 1)[0];
    lines[0] = lines[0].endsWith('-') ? lines[0] + next : `${lines[0]} ${next}`;
  }
  if (lines.length > 2 && roomLine.test(lines[lines.length - 1])) lines.pop();
  const subjectName = collapseSpaces(lines[0]);
  if (subjectName === '') return null;
  const teacherName = collapseSpaces(
    lines
      .slice(1)
      .join(' ')
      .replace(teacherLabel, '')
      .replace(/^\[(.*)\]$/, '$1')
      .replace(/^\(([^()]*)\)$/, '$1'),
  );
  return { ...range, subjectName, teacherName };
}

/** "Mathématiques" → "MATHEMATIQUES": accents folded, upper case, A to Z only. */
export function letterKey(text: string): string {
  return foldAccents(text)
    .toUpperCase()
    .replace(/[^A-Z]/g, '');
}

const ordinalClass = /(^|\s|[a-zà-ÿ])\d\s?(?:e|ème|éme|eme)\b/i;
const shortClass = /^(\d[a-z]?\d?|t[ls]\d?[a-z]?)$/i;

/** Whether a course's subject text is shaped like a class name, as in a teacher's timetable. */
export function looksLikeClassName(session: Pick<ParsedSession, 'subjectName'>): boolean {
  return ordinalClass.test(session.subjectName) || shortClass.test(session.subjectName);
}

/** A teacher's timetable puts classes where a class timetable puts subjects. */
export function isTeacherTimetable(sessions: readonly ParsedSession[]): boolean {
  const classLike = sessions.filter(looksLikeClassName).length;
  return sessions.length > 0 && classLike * 2 >= sessions.length;
}

/** The path's last segment, after its last "/" or "\". */
export function fileNameOf(path: string): string {
  return path.split(/[/\\]/).pop() ?? path;
}
