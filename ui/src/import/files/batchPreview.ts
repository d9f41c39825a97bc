import { findClassByName } from '../../lib/classNames';
import type { Activity, Institution, StudentSet, TimeGrid } from '../../lib/documentTypes';
import { buildGridFromSessions, mapSessionsToGrid, type MappedSession } from '../matching/gridMapping';
import {
  classNameFromFileName,
  findSubjectByName,
  matchSubjectsAndTeachers,
  resolveTeacherClashes,
  unknownSubject,
  type ClassCourses,
} from '../matching/nameMatching';
import { answerNamesakes, namesakeQuestions, type NamesakeQuestion } from '../matching/namesakeQuestions';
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
  /** Names that several teachers bear, each to be chosen among them, answered or not. */
  namesakes: NamesakeQuestion[];
  /** How many of them are still unanswered: nothing is imported before. */
  namesakesOpen: number;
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
  return adjusted === 1
    ? "1 cours n'a pas exactement les mêmes heures que votre grille horaire : il est posé sur la période la plus proche, jamais sur une pause."
    : `${adjusted} cours n'ont pas exactement les mêmes heures que votre grille horaire : ils sont posés sur les périodes les plus proches, jamais sur une pause.`;
}

/** The courses the project's grid has no place for, in the grid question. */
export function outsideGridText(count: number): string {
  return count === 1
    ? "1 cours n'a aucune place dans la grille actuelle : sans cette case, il reste hors de l'import et est listé ci-dessus."
    : `${count} cours n'ont aucune place dans la grille actuelle : sans cette case, ils restent hors de l'import et sont listés ci-dessus.`;
}

/** Every entry mapped onto the chosen grid, with the courses lost and the teacher names settled. */
export function buildBatchPreview(
  entries: readonly ImportFileEntry[],
  useFileGrid: boolean,
  project: Institution,
  classChoices: readonly string[] = [],
  namesakeAnswers: Readonly<Record<string, string>> = {},
): BatchPreview {
  const fileGrid = buildGridFromSessions(entries.flatMap((entry) => entry.parsed.sessions));
  const grid = useFileGrid ? fileGrid : project.time_grid;
  const lost: string[] = [];
  let adjusted = 0;
  let outsideProjectGrid = 0;
  const matchingNotices: string[] = [];
  const newSubjects: string[] = [];
  const mapped = entries.map((entry, index) => {
    const choice = classChoices[index];
    const classId = choice === undefined || choice === createClass ? null : choice;
    const result = mapSessionsToGrid(entry.parsed.sessions, grid);
    adjusted += result.adjusted;
    outsideProjectGrid += mapSessionsToGrid(entry.parsed.sessions, project.time_grid).warnings.length;
    for (const warning of [...entry.parsed.warnings, ...result.warnings])
      lost.push(`${entry.className} — ${warning}`);
    // The same names as the other modes: S.V.T is the project's SVT, "Mme KHADY SARR" its Khady
    // Sarr. Only the courses that go in are matched: a lost course creates nothing.
    const matched = matchSubjectsAndTeachers(result.mapped, project, classId);
    for (const session of result.mapped) {
      if (
        !findSubjectByName(session.subjectName, project.subjects) &&
        !newSubjects.includes(session.subjectName)
      )
        newSubjects.push(session.subjectName);
    }
    for (const warning of matched.warnings) {
      const aboutNewSubject = newSubjects.some((subject) => warning === unknownSubject(subject));
      if (!aboutNewSubject && !matchingNotices.includes(warning)) matchingNotices.push(warning);
    }
    return { label: entry.className, sessions: matched.sessions };
  });
  const answered = answerNamesakes(mapped, namesakeAnswers, project);
  const resolved = resolveTeacherClashes(answered, project.teachers ?? []);
  const notices = [...resolved.notices, ...matchingNotices];
  // One line for every subject the project does not have: a new school has them all to create.
  if (newSubjects.length > 0)
    notices.push(`Matière(s) absente(s) du projet, créée(s) à l'import : ${newSubjects.join(', ')}.`);
  if (adjusted > 0) notices.push(adjustedNotice(adjusted));
  return {
    fileGrid,
    grid,
    classes: resolved.classes,
    lost,
    notices,
    outsideProjectGrid,
    namesakes: namesakeQuestions(mapped),
    namesakesOpen: namesakeQuestions(resolved.classes).length,
  };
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

/**
 * The sets whose courses an import of the chosen existing classes replaces: the classes, their
 * groups, and the option groups made only of them (« Espagnol 3e A/B » for 3e A and 3e B).
 */
export function replacedSets(sets: readonly StudentSet[], classChoices: readonly string[]): Set<string> {
  const classes = new Set(classChoices.filter((choice) => choice !== createClass));
  const replaced = new Set(classes);
  for (const set of sets) {
    const members = set.member_class_ids;
    if (
      (set.parent_id !== null && classes.has(set.parent_id)) ||
      (members.length > 0 && members.every((id) => classes.has(id)))
    )
      replaced.add(set.id);
  }
  return replaced;
}

/** The weekly sessions of the project's courses that an import of the chosen classes replaces. */
export function existingCourses(project: Institution, classChoices: readonly string[]): number {
  const replaced = replacedSets(project.student_sets, classChoices);
  return sessionsOf(
    project.activities.filter((activity) => activity.student_set_ids.some((id) => replaced.has(id))),
  );
}

export function coursesToImport(preview: BatchPreview): number {
  return preview.classes.reduce((sum, entry) => sum + entry.sessions.length, 0);
}

export function canImport(
  preview: BatchPreview,
  classChoices: readonly string[],
  project: Institution,
  replace: ReplaceChoice,
  importing: boolean,
): boolean {
  return (
    !importing &&
    doubledClasses(classChoices).size === 0 &&
    coursesToImport(preview) > 0 &&
    preview.namesakesOpen === 0 &&
    (existingCourses(project, classChoices) === 0 || replace !== null)
  );
}
