import type { Institution } from '../../lib/documentTypes';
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
 * The preview of one timetable on the project's grid. Word tables are matched to the project's
 * subjects and teachers first; the document's warnings follow the timetable's own.
 */
export function prepareSinglePreview(
  parsed: ParsedTimetable,
  project: Institution,
  classId: string,
  match: boolean,
  addedWarnings: readonly string[] = [],
): SinglePreview {
  let timetable = parsed;
  if (match) {
    const matched = matchSubjectsAndTeachers(parsed.sessions, project.subjects, project.teachers, classId);
    timetable = {
      ...parsed,
      sessions: matched.sessions,
      warnings: [...parsed.warnings, ...addedWarnings, ...matched.warnings],
    };
  }
  const mapping = mapSessionsToGrid(timetable.sessions, project.time_grid);
  return { timetable, rows: mapping.mapped, mappingWarnings: mapping.warnings };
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

/** The project's courses that involve the class. */
export function existingCoursesOf(project: Institution, classId: string): number {
  return project.activities.filter((activity) => activity.student_set_ids.includes(classId)).length;
}
