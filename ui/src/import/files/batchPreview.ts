import { findClassByName } from '../../lib/classNames';
import type { Activity, Institution, StudentSet, TimeGrid } from '../../lib/documentTypes';
import { buildGridFromSessions, mapSessionsToGrid, type MappedSession } from '../matching/gridMapping';
import { classNameFromFileName, resolveTeacherClashes, type ClassCourses } from '../matching/nameMatching';
import type { ReplaceChoice } from '../PreviewParts';
import { fileNameOf, type ParsedTimetable } from '../timetableText';

/** The class choice that asks for the class to be created. */
export const createClass = '__create__';

/** One class timetable of the chosen files. */
export interface ImportFileEntry {
  fileName: string;
  className: string;
  parsed: ParsedTimetable;
}

export interface BatchPreview {
  fileGrid: TimeGrid;
  grid: TimeGrid;
  classes: ClassCourses<MappedSession>[];
  lost: string[];
  notices: string[];
  outsideProjectGrid: number;
}

export const classesOf = (project: Institution): StudentSet[] =>
  project.student_sets.filter((set) => set.level === 'Class');
export const levelsOf = (project: Institution): StudentSet[] =>
  project.student_sets.filter((set) => set.level === 'Year');

/** The class a file stands for: what it says, else its PLANETE file name, else the name itself. */
function entryClassName(fileName: string, parsed: ParsedTimetable): string {
  return parsed.className ?? classNameFromFileName(fileName) ?? fileName.replace(/\.[^.]*$/, '');
}

/** A file's timetables with courses become entries; the others become unreadable-file lines. */
export function entriesOfFile(
  path: string,
  timetables: readonly ParsedTimetable[],
): { entries: ImportFileEntry[]; unreadable: string[] } {
  const fileName = fileNameOf(path);
  const entries: ImportFileEntry[] = [];
  const unreadable: string[] = [];
  for (const parsed of timetables) {
    if (parsed.sessions.length === 0)
      unreadable.push(`${fileName} — ${parsed.warnings[0] ?? 'aucun cours reconnu.'}`);
    else entries.push({ fileName, className: entryClassName(fileName, parsed), parsed });
  }
  return { entries, unreadable };
}

/** Each entry's class as the project names it, and whether the files' own grid is needed. */
export function initialChoices(
  entries: readonly ImportFileEntry[],
  project: Institution,
): { classChoices: string[]; useFileGrid: boolean } {
  const classes = classesOf(project);
  return {
    classChoices: entries.map((entry) => findClassByName(entry.className, classes)?.id ?? createClass),
    useFileGrid: entries.some(
      (entry) => mapSessionsToGrid(entry.parsed.sessions, project.time_grid).warnings.length > 0,
    ),
  };
}

export function adjustedNotice(adjusted: number): string {
  return `${adjusted} cours n'ont pas exactement les mêmes heures que votre grille horaire : ils sont posés sur les périodes les plus proches, jamais sur une pause.`;
}

/** Every entry mapped onto the chosen grid, with the courses lost and the teacher names settled. */
export function buildBatchPreview(
  entries: readonly ImportFileEntry[],
  useFileGrid: boolean,
  project: Institution,
): BatchPreview {
  const fileGrid = buildGridFromSessions(entries.flatMap((entry) => entry.parsed.sessions));
  const grid = useFileGrid ? fileGrid : project.time_grid;
  const lost: string[] = [];
  let adjusted = 0;
  let outsideProjectGrid = 0;
  const mapped = entries.map((entry) => {
    const result = mapSessionsToGrid(entry.parsed.sessions, grid);
    adjusted += result.adjusted;
    outsideProjectGrid += mapSessionsToGrid(entry.parsed.sessions, project.time_grid).warnings.length;
    for (const warning of [...entry.parsed.warnings, ...result.warnings])
      lost.push(`${entry.className} — ${warning}`);
    return { label: entry.className, sessions: result.mapped };
  });
  const resolved = resolveTeacherClashes(mapped, project.teachers ?? []);
  const notices = [...resolved.notices];
  if (adjusted > 0) notices.push(adjustedNotice(adjusted));
  return { fileGrid, grid, classes: resolved.classes, lost, notices, outsideProjectGrid };
}

/** The existing classes chosen for more than one entry. */
export function doubledClasses(classChoices: readonly string[]): Set<string> {
  const chosen = classChoices.filter((choice) => choice !== createClass);
  return new Set(chosen.filter((choice, index) => chosen.indexOf(choice) !== index));
}

/** The project's courses that already involve one of the existing classes chosen. */
export function existingCourses(activities: readonly Activity[], classChoices: readonly string[]): number {
  const chosen = new Set(classChoices.filter((choice) => choice !== createClass));
  return activities.filter((activity) => activity.student_set_ids.some((id) => chosen.has(id))).length;
}

export function coursesToImport(preview: BatchPreview): number {
  return preview.classes.reduce((sum, entry) => sum + entry.sessions.length, 0);
}

export function canImport(
  preview: BatchPreview,
  classChoices: readonly string[],
  activities: readonly Activity[],
  replace: ReplaceChoice,
  importing: boolean,
): boolean {
  return (
    !importing &&
    doubledClasses(classChoices).size === 0 &&
    coursesToImport(preview) > 0 &&
    (existingCourses(activities, classChoices) === 0 || replace !== null)
  );
}
