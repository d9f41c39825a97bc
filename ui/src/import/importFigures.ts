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
export function groupKeptText(group: string): string {
  return `Groupe « ${group} » gardé avec ses cours : il sert aussi une classe qui n'est pas dans cet import.`;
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
