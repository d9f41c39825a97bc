import type { commandClient } from '../../lib/commandClient';
import type { BatchImportResult } from '../../lib/commandAnswers';
import type { Institution } from '../../lib/documentTypes';
import { mapSessionsToGrid, toImportedSession } from '../matching/gridMapping';
import { matchSubjectsAndTeachers } from '../matching/nameMatching';
import type { WordTable } from '../readers/wordReader';
import { coursesToPlace } from '../importFigures';

/** What the batch keeps of one imported class, enough to show it and to undo it. */
export interface WordBatchClassResult {
  studentSetId: string;
  studentSetName: string;
  sessionsImported: number;
  /** Of them, those that wait to be placed (their time was taken). */
  toPlace: number;
  teachersCreated: string[];
  subjectsCreated: string[];
  skipReasons: string[];
  /** Courses kept but left to place: their time was taken (teacher, room or class). */
  notPlaced: string[];
  createdActivityIds: string[];
  joinedActivityIds: string[];
}

type BatchCommands = Pick<
  typeof commandClient,
  'importTimetableSessions' | 'importTimetableBatch' | 'deleteActivity' | 'detachClassFromActivity'
>;

/** The tables given a class, in table order, with that class. */
export function associatedTables(tables: readonly WordTable[], associations: readonly string[]) {
  return tables.flatMap((table, index) =>
    associations[index] ? [{ table, classId: associations[index] }] : [],
  );
}

export function doubledAssociations(associations: readonly string[]): Set<string> {
  const chosen = associations.filter((id) => id !== '');
  return new Set(chosen.filter((id, index) => chosen.indexOf(id) !== index));
}

/** A table's courses with the project's names, on the project's grid, as the commands take them. */
function tableRows(project: Institution, table: WordTable, classId: string) {
  const matched = matchSubjectsAndTeachers(table.parsed.sessions, project, classId);
  return mapSessionsToGrid(matched.sessions, project.time_grid).mapped.map(toImportedSession);
}

/**
 * Replaces what the classes hold by the document, all classes in one command: the old courses go
 * (with the option groups made only of these classes), then each class's table is imported. Undone
 * by giving back the project held before.
 */
export async function replaceWithWordBatch(
  client: BatchCommands,
  start: Institution,
  work: readonly { table: WordTable; classId: string }[],
): Promise<{ project: Institution; results: WordBatchClassResult[]; answer: BatchImportResult }> {
  const jobs = work.map(({ table, classId }) => ({
    student_set_id: classId,
    sessions: tableRows(start, table, classId),
  }));
  const answer = await client.importTimetableBatch(jobs, true);
  const results = answer.classes.map((report, index) => ({
    studentSetId: report.student_set_id,
    studentSetName:
      start.student_sets.find((set) => set.id === report.student_set_id)?.name ?? work[index].table.label,
    sessionsImported: report.sessions_imported,
    toPlace: coursesToPlace(start, answer.institution, report.student_set_id),
    teachersCreated: [],
    subjectsCreated: [],
    skipReasons: report.skip_reasons,
    notPlaced: report.not_placed,
    createdActivityIds: [],
    joinedActivityIds: [],
  }));
  return { project: answer.institution, results, answer };
}

/**
 * Imports the tables one class after the other; each class is matched against the project the
 * previous one answered, and each answered project is handed on at once (one undo step per class).
 * A failure stops the batch: the classes before it stay imported and reported.
 */
export async function runWordBatch(
  client: BatchCommands,
  start: Institution,
  work: readonly { table: WordTable; classId: string }[],
  onClass: (project: Institution, result: WordBatchClassResult) => void,
): Promise<void> {
  let project = start;
  for (const { table, classId } of work) {
    const studentSetName = project.student_sets.find((set) => set.id === classId)?.name ?? table.label;
    const before = project;
    const answer = await client.importTimetableSessions(classId, tableRows(project, table, classId));
    project = answer.institution;
    onClass(project, {
      studentSetId: classId,
      studentSetName,
      sessionsImported: answer.sessions_imported,
      toPlace: coursesToPlace(before, project, classId),
      teachersCreated: answer.teachers_created,
      subjectsCreated: answer.subjects_created,
      skipReasons: answer.skip_reasons,
      notPlaced: answer.not_placed,
      createdActivityIds: answer.created_activity_ids,
      joinedActivityIds: answer.joined_activity_ids,
    });
  }
}

/**
 * Deletes the activities the batch created, then takes each class out of the activities it joined
 * that still exist. Teachers and subjects it created stay. Safe to run again after a failure.
 */
export async function undoWordBatch(
  client: BatchCommands,
  start: Institution,
  results: readonly WordBatchClassResult[],
): Promise<Institution> {
  let project = start;
  for (const result of results) {
    for (const id of result.createdActivityIds) project = await client.deleteActivity(id);
  }
  for (const result of results) {
    for (const id of result.joinedActivityIds) {
      if (project.activities.some((activity) => activity.id === id)) {
        project = await client.detachClassFromActivity(id, result.studentSetId);
      }
    }
  }
  return project;
}
