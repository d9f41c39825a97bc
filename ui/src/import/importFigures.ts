import type { Institution } from '../lib/documentTypes';

/**
 * How many of the courses a class's import made still wait to be placed, read from the project
 * it answered: the new courses of the class (not in the project before) whose session is not
 * locked at its time. A course placed at the file's time is locked there; one whose time was
 * taken keeps no lock and is left unplaced.
 */
export function coursesToPlace(before: Institution, after: Institution, classId: string): number {
  const known = new Set(before.activities.map((activity) => activity.id));
  return after.activities.filter(
    (activity) =>
      !known.has(activity.id) &&
      activity.student_set_ids.includes(classId) &&
      activity.blocks.some((block) => block.locked_slot === null),
  ).length;
}

/** What became of the courses imported: placed and locked at their time, or waiting to be placed. */
export function importedCoursesText(imported: number, toPlace: number): string {
  if (toPlace === 0) return `${imported} cours importé(s) et verrouillé(s) à leur créneau d'origine.`;
  return `${imported} cours importé(s) : ${imported - toPlace} placé(s) et verrouillé(s) à leur créneau d'origine, ${toPlace} à placer.`;
}

/** The Word batch's headline over all its classes, in the same words. */
export function batchCoursesText(imported: number, toPlace: number, classes: number): string {
  const over = `au total sur ${classes} classe(s) traitée(s)`;
  if (toPlace === 0)
    return `${imported} cours importé(s) et verrouillé(s) à leur créneau d'origine, ${over}.`;
  return `${imported} cours importé(s) ${over} : ${imported - toPlace} placé(s) et verrouillé(s) à leur créneau d'origine, ${toPlace} à placer.`;
}

/** An option group the replacement left with its courses, because another of its classes stays. */
export function groupKeptText(group: string, others: readonly string[] = [], oneClass = false): string {
  const why =
    others.length === 0
      ? "il sert aussi une classe qui n'est pas dans cet import"
      : `il sert aussi ${others.join(', ')}, ${others.length === 1 ? "qui n'est pas" : 'qui ne sont pas'} dans cet import`;
  const left = oneClass
    ? 'Ses matières ne sont pas reprises du fichier pour cette classe : ses heures restent celles du groupe.'
    : 'Ses matières ne sont pas reprises des fichiers pour les classes importées : leurs heures restent celles du groupe.';
  return `Groupe « ${group} » gardé avec ses cours : ${why}. ${left}`;
}

/** The texts of the groups kept, each naming the classes outside the import that it serves. */
export function keptGroupTexts(
  groups: readonly string[],
  project: Pick<Institution, 'student_sets'>,
  importedClassIds: readonly string[],
): string[] {
  return groups.map((name) => {
    const group = project.student_sets.find((set) => set.name === name && set.member_class_ids.length > 0);
    const others = (group?.member_class_ids ?? [])
      .filter((id) => !importedClassIds.includes(id))
      .map((id) => project.student_sets.find((set) => set.id === id)?.name)
      .filter((other): other is string => other !== undefined);
    return groupKeptText(name, others, importedClassIds.length === 1);
  });
}

/**
 * The notes of the courses left to place, and the others (a course shared with another class
 * kept although the class has another course then). The import lists the courses it could not
 * place last, one note each.
 */
export function placementNotes(notPlaced: readonly string[], toPlace: number) {
  const split = Math.max(0, notPlaced.length - toPlace);
  return { toPlace: notPlaced.slice(split), kept: notPlaced.slice(0, split) };
}
