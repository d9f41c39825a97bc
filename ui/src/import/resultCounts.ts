/**
 * The headline figures of an import: the courses placed and locked at their time, and those kept
 * but waiting to be placed (`not_placed`), so the user never reads every course as placed.
 */
export function placedAndToPlace(imported: number, notPlaced: number): string {
  const toPlace = Math.min(imported, notPlaced);
  const placed = `${imported - toPlace} cours importé(s) et verrouillé(s) à leur créneau d'origine`;
  return toPlace > 0 ? `${placed}, ${toPlace} à placer` : placed;
}

/** An option group the replacement left with its courses, because another of its classes stays. */
export function groupKeptText(group: string): string {
  return `Groupe « ${group} » gardé avec ses cours : il sert aussi une classe qui n'est pas dans cet import.`;
}
