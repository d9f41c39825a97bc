import type { Institution } from '../../lib/documentTypes';
import { sessionsOf } from '../files/batchPreview';
import { mapSessionsToGrid, type MappedSession } from '../matching/gridMapping';
import { matchSubjectsAndTeachers } from '../matching/nameMatching';
import type { ParsedTimetable } from '../timetableText';

/** A file that holds several class timetables: the user picks one, its warnings added when picked. */
export interface TableChoice {
  candidates: { label: string; parsed: ParsedTimetable }[];
  warnings: string[];
}

export interface SinglePreview {
  timetable: ParsedTimetable;
  rows: MappedSession[];
  mappingWarnings: string[];
}

/**
 * The preview of one timetable on the project's grid. Subjects and teachers are matched to the
 * project's first, whatever the file's format; the document's warnings follow the timetable's own.
 * Only the courses that have a place on the grid speak of the subjects they create: a dropped
 * course creates nothing.
 */
export function prepareSinglePreview(
  parsed: ParsedTimetable,
  project: Institution,
  classId: string,
  addedWarnings: readonly string[] = [],
): SinglePreview {
  const matched = matchSubjectsAndTeachers(parsed.sessions, project, classId);
  const mapping = mapSessionsToGrid(matched.sessions, project.time_grid);
  const placed = matchSubjectsAndTeachers(
    mapSessionsToGrid(parsed.sessions, project.time_grid).mapped,
    project,
    classId,
  );
  const timetable = {
    ...parsed,
    sessions: matched.sessions,
    warnings: [...parsed.warnings, ...addedWarnings, ...placed.warnings],
  };
  return { timetable, rows: mapping.mapped, mappingWarnings: mapping.warnings };
}

/**
 * Why a file gives nothing to import (a teacher's timetable, a scanned page, courses that all fall
 * outside the grid), naming the file; null when some course can be imported.
 */
export function nothingToImport(preview: SinglePreview, fileName: string): string | null {
  if (preview.rows.length > 0) return null;
  const reason =
    preview.timetable.sessions.length === 0
      ? (preview.timetable.warnings[0] ?? 'aucun cours reconnu.')
      : (preview.mappingWarnings[0] ?? "aucun cours n'a sa place dans la grille horaire actuelle.");
  return `Rien à importer dans « ${fileName} » : ${reason}`;
}

/** The row in edit after row `removed` is taken out: it follows its own row, or ends with it. */
export function editAfterRemoval(editing: number | null, removed: number): number | null {
  if (editing === null || editing === removed) return null;
  return editing > removed ? editing - 1 : editing;
}

/** Durations below 1, or a cleared field, count as one period. */
export function durationOf(text: string): number {
  const value = Math.floor(Number(text));
  return Number.isFinite(value) && value >= 1 ? value : 1;
}

/** The weekly sessions of the project's courses that involve the class, counted as the rows are. */
export function existingCoursesOf(project: Institution, classId: string): number {
  return sessionsOf(project.activities.filter((activity) => activity.student_set_ids.includes(classId)));
}
