import { findClassByName } from '../../lib/classNames';
import type { Activity, Institution, StudentSet, TimeGrid } from '../../lib/documentTypes';
import { buildGridFromSessions, mapSessionsToGrid, type MappedSession } from '../matching/gridMapping';
import {
  classNameFromFileName,
  matchSubjectsAndTeachers,
  resolveTeacherClashes,
  type ClassCourses,
} from '../matching/nameMatching';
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

/** "{file} — {reason}": a file of the selection left out, named so the user knows which. */
export function unreadableFileLine(path: string, reason: string): string {
  return `${fileNameOf(path)} — ${reason}`;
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
      unreadable.push(unreadableFileLine(path, parsed.warnings[0] ?? 'aucun cours reconnu.'));
    else entries.push({ fileName, className: entryClassName(fileName, parsed), parsed });
  }
  return { entries, unreadable };
}

/**
 * Each entry's class as the project names it. The files' own grid is never chosen for the user:
 * replacing the grid moves every placed course of the other classes, and one odd course (a
 * 13:15 study hour) is no reason for that; it is listed as not placed instead.
 */
export function initialChoices(
  entries: readonly ImportFileEntry[],
  project: Institution,
): { classChoices: string[]; useFileGrid: boolean } {
  const classes = classesOf(project);
  return {
    classChoices: entries.map((entry) => findClassByName(entry.className, classes)?.id ?? createClass),
    useFileGrid: false,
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
  const matchingNotices: string[] = [];
  const mapped = entries.map((entry) => {
    // The same names as the other modes: S.V.T is the project's SVT, "Mme KHADY SARR" its Khady Sarr.
    const matched = matchSubjectsAndTeachers(entry.parsed.sessions, project.subjects, project.teachers, null);
    for (const warning of matched.warnings)
      if (!matchingNotices.includes(warning)) matchingNotices.push(warning);
    const result = mapSessionsToGrid(matched.sessions, grid);
    adjusted += result.adjusted;
    outsideProjectGrid += mapSessionsToGrid(matched.sessions, project.time_grid).warnings.length;
    for (const warning of [...entry.parsed.warnings, ...result.warnings])
      lost.push(`${entry.className} — ${warning}`);
    return { label: entry.className, sessions: result.mapped };
  });
  const resolved = resolveTeacherClashes(mapped, project.teachers ?? []);
  const notices = [...resolved.notices, ...matchingNotices];
  if (adjusted > 0) notices.push(adjustedNotice(adjusted));
  return { fileGrid, grid, classes: resolved.classes, lost, notices, outsideProjectGrid };
}

/** The existing classes chosen for more than one entry. */
export function doubledClasses(classChoices: readonly string[]): Set<string> {
  const chosen = classChoices.filter((choice) => choice !== createClass);
  return new Set(chosen.filter((choice, index) => chosen.indexOf(choice) !== index));
}

/** Weekly sessions of the courses: what an imported row stands for, so both counts agree. */
export function sessionsOf(activities: readonly Activity[]): number {
  return activities.reduce((sum, activity) => sum + Math.max(1, activity.blocks.length), 0);
}

/** The weekly sessions of the project's courses that already involve an existing class chosen. */
export function existingCourses(activities: readonly Activity[], classChoices: readonly string[]): number {
  const chosen = new Set(classChoices.filter((choice) => choice !== createClass));
  return sessionsOf(activities.filter((activity) => activity.student_set_ids.some((id) => chosen.has(id))));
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
