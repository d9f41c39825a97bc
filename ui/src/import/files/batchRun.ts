import { levelOfClassName } from '../../lib/classNames';
import type { commandClient } from '../../lib/commandClient';
import type { BatchImportResult, ImportClassJob } from '../../lib/commandAnswers';
import type { Institution } from '../../lib/documentTypes';
import { rejectionText } from '../../lib/transports/transport';
import { toImportedSession } from '../matching/gridMapping';
import { createClass, levelsOf, type BatchPreview, type ImportFileEntry } from './batchPreview';

type ImportCommands = Pick<
  typeof commandClient,
  'setTimeGrid' | 'addStudentSet' | 'importTimetableBatch' | 'restoreInstitution' | 'getInstitution'
>;

export type BatchRunOutcome =
  | { ok: true; result: BatchImportResult }
  /** `project` is what the store must show after the rollback: restored, or the backend's own. */
  | { ok: false; error: string; project: Institution | null };

/** The set that `after` has and `before` had not: the one a command just added. */
function addedSet(before: Institution, after: Institution): string {
  const known = new Set(before.student_sets.map((set) => set.id));
  const added = after.student_sets.find((set) => !known.has(set.id));
  if (!added) throw new Error('La classe créée est introuvable dans le projet.');
  return added.id;
}

/**
 * Sets the files' grid when chosen, creates the missing levels and classes, then imports every
 * class in one command. Any failure gives back the snapshot, so nothing of a failed import stays.
 */
export async function runBatchImport(
  client: ImportCommands,
  snapshot: Institution,
  entries: readonly ImportFileEntry[],
  classChoices: readonly string[],
  preview: BatchPreview,
  useFileGrid: boolean,
  replaceExisting: boolean,
): Promise<BatchRunOutcome> {
  try {
    let project = snapshot;
    if (useFileGrid) project = await client.setTimeGrid(preview.fileGrid);
    const classIds: string[] = [];
    for (const [index, entry] of entries.entries()) {
      if (classChoices[index] !== createClass) {
        classIds.push(classChoices[index]);
        continue;
      }
      // Each lookup sees the running project, so a level made for one class serves the next.
      const level = levelOfClassName(entry.className, levelsOf(project));
      let parentId: string | null = null;
      if (level?.existing) parentId = level.existing.id;
      else if (level) {
        const withLevel = await client.addStudentSet(level.name, null, 'Year', 0, []);
        parentId = addedSet(project, withLevel);
        project = withLevel;
      }
      const withClass = await client.addStudentSet(entry.className, parentId, 'Class', 0, []);
      classIds.push(addedSet(project, withClass));
      project = withClass;
    }
    const jobs: ImportClassJob[] = preview.classes.map((entry, index) => ({
      student_set_id: classIds[index],
      sessions: entry.sessions.map(toImportedSession),
    }));
    return { ok: true, result: await client.importTimetableBatch(jobs, replaceExisting) };
  } catch (reason) {
    const error = rejectionText(reason);
    try {
      return { ok: false, error, project: await client.restoreInstitution(snapshot) };
    } catch {
      // The rollback failed too: show what the backend holds, which is what the autosave writes.
      try {
        return { ok: false, error, project: await client.getInstitution() };
      } catch {
        return { ok: false, error, project: null };
      }
    }
  }
}

/** "{class} — {note}" for every skipped and every unplaced course, class after class. */
export function pointsToReview(result: BatchImportResult): string[] {
  const nameOf = (id: string) => result.institution.student_sets.find((set) => set.id === id)?.name ?? '?';
  return result.classes.flatMap((report) =>
    [...report.skip_reasons, ...report.not_placed].map(
      (text) => `${nameOf(report.student_set_id)} — ${text}`,
    ),
  );
}
