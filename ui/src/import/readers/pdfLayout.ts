import {
  collapseSpaces,
  dayIndexOf,
  dayNames,
  formatClock,
  looksLikeClassName,
  parseCourseCell,
  parseTimeRange,
  type ParsedSession,
  type ParsedTimetable,
} from '../timetableText';

/** One text item of a page: y grows upwards, so a larger y is higher on the page. */
export interface TextItem {
  str: string;
  x: number;
  y: number;
}

export interface TimeRow {
  y: number;
  startMinutes: number;
  endMinutes: number;
  isBreak: boolean;
}

export const noPdfText =
  "Ce PDF ne contient aucun texte (document scanné ou image) : VORNE ne peut pas le lire. Importez l'original PDF ou Excel de PLANETE.";
export const noDayColumns = 'Impossible de repérer les colonnes des jours ("Lundi", "Mardi"...) dans ce PDF.';
export const teacherTimetable =
  'Ce fichier est un emploi du temps par enseignant : importez plutôt les emplois du temps par classe.';
export const noPdfCourse =
  "Aucun cours reconnu dans ce PDF — vérifiez qu'il s'agit bien d'un emploi du temps par classe.";

export function unreadablePdfCourse(day: number, text: string): string {
  return `Cours illisible dans le PDF (${dayNames[day]}) : « ${collapseSpaces(text)} » — à ajouter à la main.`;
}

export function doubtfulTwoHours(count: number): string {
  return `${count} cours suivis d'une heure libre sont comptés sur les deux heures, car le PDF ne les distingue pas : vérifiez leur durée après l'import.`;
}

// Distances in PDF units.
const headerBand = 3;
const breakProximity = 14;
const rowMatch = 1.5;
const calibrationTolerance = 1;
const cellGap = 20;
const defaultColumnWidth = 100;
const leftEdgeColumns = 0.6;
const pageShift = 2000;

const breakText = /pause|r[ée]cr[ée]ation/i;
const ignoredBodyText = /^g[ée]n[ée]r[ée] le\b|^con[çc]u par\b|^page \d|^\d{1,2}[:h]\d{2}$/i;
const languageLine =
  /^(arabe|espagnol|italien|allemand|portugais|russe|anglais|fran[çc]ais|latin|grec|philosophie|math[ée]matiques|maths?)$/i;
const classTitle = /Classe\s*:?\s*([^·|]+?)\s*(?=[·|]|Ann[ée]e|$)/i;
const timetableTitle = /Emploi du temps\s*[—–-]\s*([^·|]+?)\s*(?=[·|]|$)/i;
const teacherSign = /\b(enseignant|professeur)\s*:/i;

/** Rounds halves upwards. */
const round = (value: number) => Math.floor(value + 0.5);

const refused = (warning: string): ParsedTimetable => ({
  className: null,
  level: null,
  establishment: null,
  sessions: [],
  warnings: [warning],
});

const sameCourse = (a: ParsedSession, b: ParsedSession) =>
  a.day === b.day &&
  a.startMinutes === b.startMinutes &&
  a.endMinutes === b.endMinutes &&
  a.subjectName === b.subjectName &&
  a.teacherName === b.teacherName;

const overlaps = (a: ParsedSession, b: ParsedSession) =>
  a.day === b.day && a.startMinutes < b.endMinutes && b.startMinutes < a.endMinutes;

/** The timetables of a PDF from its pages' text items; teachers' and scanned files are refused. */
export function readPdfTimetables(pages: readonly TextItem[][]): ParsedTimetable[] {
  if (pages.every((items) => items.length === 0)) return [refused(noPdfText)];

  // A page with a row of day names opens a timetable; any other continues the current one below it.
  const groups: TextItem[][] = [];
  pages.forEach((items, index) => {
    const dayItems = items.filter((item) => dayIndexOf(item.str) !== null).length;
    if (index === 0 || dayItems >= 3) groups.push([...items]);
    else groups[groups.length - 1].push(...items.map((item) => ({ ...item, y: item.y - pageShift * index })));
  });

  const list: ParsedTimetable[] = [];
  for (const group of groups) {
    const parsed = parsePdfTimetable(group);
    let candidate: ParsedTimetable | undefined;
    if (parsed.className === null) {
      const last = list.at(-1);
      if (last && !last.sessions.some((old) => parsed.sessions.some((course) => overlaps(old, course)))) {
        candidate = last;
      }
    } else {
      candidate = list.find((entry) => entry.className === parsed.className);
    }
    if (candidate && parsed.sessions.length > 0) {
      const held = [...candidate.sessions];
      for (const course of parsed.sessions) {
        if (!held.some((old) => sameCourse(old, course))) candidate.sessions.push(course);
      }
      candidate.warnings.push(...parsed.warnings);
    } else {
      list.push(parsed);
    }
  }

  const teacherResults = list.filter((entry) => entry.warnings.includes(teacherTimetable)).length;
  const courses = list.flatMap((entry) => entry.sessions);
  const classLike = courses.filter(looksLikeClassName).length;
  if (teacherResults * 2 >= list.length || (courses.length > 0 && classLike * 2 >= courses.length)) {
    return [refused(teacherTimetable)];
  }
  const withCourses = list.filter((entry) => entry.sessions.length > 0);
  return withCourses.length > 0 ? withCourses : [list[0]];
}

/** The rounded y most day items share; on a tie, the first met. */
function headerLine(dayItems: readonly TextItem[]): number {
  const counts = new Map<number, number>();
  for (const item of dayItems) counts.set(round(item.y), (counts.get(round(item.y)) ?? 0) + 1);
  let best = round(dayItems[0].y);
  for (const [y, count] of counts) if (count > counts.get(best)!) best = y;
  return best;
}

/** One timetable's courses from the positions of its text items. */
export function parsePdfTimetable(items: readonly TextItem[]): ParsedTimetable {
  const dayItems = items.filter((item) => dayIndexOf(item.str) !== null);
  if (dayItems.length < 3) return refused(noDayColumns);
  const header = headerLine(dayItems);
  const columns = dayItems
    .filter((item) => Math.abs(item.y - header) < headerBand)
    .map((item) => ({ x: item.x, day: dayIndexOf(item.str)! }))
    .sort((a, b) => a.x - b.x);

  const above = items.filter((item) => item.y > header + headerBand);
  const titleY = above.length > 0 ? Math.min(...above.map((item) => round(item.y))) : null;
  const title =
    titleY === null
      ? ''
      : above
          .filter((item) => Math.abs(item.y - titleY) < headerBand)
          .sort((a, b) => a.x - b.x)
          .map((item) => item.str)
          .join('');
  const className = classTitle.exec(title)?.[1] ?? timetableTitle.exec(title)?.[1] ?? null;
  const establishment = /^([^·|]+)[·|]/.exec(title)?.[1].trim() ?? null;
  if (teacherSign.test(above.map((item) => item.str).join(' '))) return refused(teacherTimetable);

  const gaps = columns
    .slice(1)
    .map((column, index) => column.x - columns[index].x)
    .sort((a, b) => a - b);
  const width = gaps.length > 0 ? gaps[Math.floor(gaps.length / 2)] : defaultColumnWidth;
  const leftEdge = columns[0].x - leftEdgeColumns * width;

  const below = items.filter((item) => item.y < header - headerBand);
  const bodyItems = below.filter((item) => item.x >= leftEdge && !ignoredBodyText.test(item.str.trim()));
  const timeItems = below.filter((item) => item.x < leftEdge);
  const byDay = new Map<number, TextItem[]>();
  for (const item of bodyItems) {
    let nearest = columns[0];
    for (const column of columns) {
      if (Math.abs(column.x - item.x) < Math.abs(nearest.x - item.x)) nearest = column;
    }
    const list = byDay.get(nearest.day) ?? [];
    list.push(item);
    byDay.set(nearest.day, list);
  }

  const warnings: string[] = [];
  const timeColumnLayout =
    !bodyItems.some((item) => parseTimeRange(item.str)) && timeItems.some((item) => parseTimeRange(item.str));
  const sessions = timeColumnLayout
    ? assembleByTimeRows(timeRows(timeItems, bodyItems), withoutBreakText(byDay), warnings)
    : assembleByCells(byDay, warnings);
  if (sessions.length === 0) warnings.push(noPdfCourse);
  return { className, level: null, establishment, sessions, warnings };
}

function timeRows(timeItems: readonly TextItem[], bodyItems: readonly TextItem[]): TimeRow[] {
  const breakItems = [...timeItems, ...bodyItems].filter((item) => breakText.test(item.str));
  return timeItems
    .flatMap((item) => {
      const range = parseTimeRange(item.str);
      if (!range) return [];
      const isBreak =
        breakText.test(item.str) || breakItems.some((other) => Math.abs(other.y - item.y) <= breakProximity);
      return [{ y: item.y, ...range, isBreak }];
    })
    .sort((a, b) => b.y - a.y);
}

function withoutBreakText(byDay: Map<number, TextItem[]>): Map<number, TextItem[]> {
  return new Map([...byDay].map(([day, items]) => [day, items.filter((item) => !breakText.test(item.str))]));
}

/** Groups of a cell: a language line opens a new course, as in option groups ("Anglais / Espagnol"). */
function cellGroups(lines: readonly string[]): string[][] {
  const whole = collapseSpaces(lines.join(' '));
  if (whole.includes('·')) {
    const pairs = [...whole.matchAll(/([^()·]+?)\s*\(([^()]+)\)/g)];
    if (pairs.length >= 2) return pairs.map((pair) => [pair[1], pair[2]]);
  }
  const groups: string[][] = [];
  lines.forEach((line, index) => {
    if (index === 0 || languageLine.test(line.trim())) groups.push([line]);
    else groups[groups.length - 1].push(line);
  });
  return groups;
}

/** Courses of the time-column layout: each cell starts beside a time label and runs down the rows. */
export function assembleByTimeRows(
  rows: readonly TimeRow[],
  byDay: ReadonlyMap<number, TextItem[]>,
  warnings: string[],
): ParsedSession[] {
  // The usual distance from a time label down to the first line of the cell beside it.
  const allItems = [...byDay.values()].flat();
  const distances = rows
    .filter((row) => !row.isBreak)
    .flatMap((row) => {
      const near = allItems.filter((item) => item.y <= row.y + calibrationTolerance);
      return near.length > 0 ? [Math.min(...near.map((item) => round(row.y - item.y)))] : [];
    })
    .sort((a, b) => a - b);
  const repeated = distances.find((value, index) => distances.indexOf(value) !== index);
  const offset = repeated ?? distances[0] ?? 0;

  const sessions: ParsedSession[] = [];
  let doubtful = 0;
  for (const [day, items] of byDay) {
    const cells: { row: number; lines: TextItem[] }[] = [];
    for (const item of [...items].sort((a, b) => b.y - a.y)) {
      const row = rows.findIndex(
        (candidate) => !candidate.isBreak && Math.abs(item.y - (candidate.y - offset)) <= rowMatch,
      );
      if (row >= 0 && !cells.some((cell) => cell.row === row)) cells.push({ row, lines: [item] });
      else if (cells.length > 0) cells[cells.length - 1].lines.push(item);
    }
    cells.forEach((cell, index) => {
      const limit = index + 1 < cells.length ? cells[index + 1].row : rows.length;
      const lowest = Math.min(...cell.lines.map((line) => line.y));
      let last = cell.row;
      while (last + 1 < limit && !rows[last + 1].isBreak && rows[last + 1].y > lowest) last++;
      if (last === cell.row && cell.row + 1 < limit && !rows[cell.row + 1].isBreak) {
        last++;
        doubtful++;
      }
      const time = `${formatClock(rows[cell.row].startMinutes)} - ${formatClock(rows[last].endMinutes)}`;
      for (const group of cellGroups(cell.lines.map((line) => line.str))) {
        const text = [time, ...group].join('\n');
        const course = parseCourseCell(text);
        if (course) sessions.push({ day, ...course });
        else warnings.push(unreadablePdfCourse(day, text));
      }
    });
  }
  if (doubtful > 0) warnings.push(doubtfulTwoHours(doubtful));
  return sessions;
}

/** Courses of the time-in-cell layout: each cell carries its own time range. */
function assembleByCells(byDay: ReadonlyMap<number, TextItem[]>, warnings: string[]): ParsedSession[] {
  const sessions: ParsedSession[] = [];
  for (const [day, items] of byDay) {
    const cells: TextItem[][] = [];
    let cell: TextItem[] = [];
    const close = () => {
      if (cell.length > 0) cells.push(cell);
      cell = [];
    };
    for (const item of [...items].sort((a, b) => b.y - a.y)) {
      if (cell.length > 0) {
        const previous = cell[cell.length - 1];
        const hasRange = cell.some((line) => parseTimeRange(line.str));
        const far = previous.y - item.y > cellGap;
        const nextRange = parseTimeRange(item.str) !== null;
        const previousRange = parseTimeRange(previous.str) !== null;
        if (far || (hasRange && (nextRange || (previousRange && cell.length > 1)))) close();
      }
      cell.push(item);
    }
    close();
    for (const lines of cells) {
      const text = lines.map((line) => line.str).join('\n');
      const course = parseCourseCell(text);
      if (course) sessions.push({ day, ...course });
      else if (parseTimeRange(text)) warnings.push(unreadablePdfCourse(day, text));
    }
  }
  return sessions;
}
