/**
 * The rule a school year's text keeps so that its year can be stored in a file of its own, as the
 * backend checks it: at most 232 bytes of UTF-8 (an accented letter takes two), no NUL character.
 */
export const longestSchoolYearBytes = 232;

export const schoolYearRule = `Année scolaire invalide : ${longestSchoolYearBytes} caractères au plus (une lettre accentuée en compte deux), sans caractère nul, par exemple « 2026-2027 ».`;

/** The rule's text when `year` breaks it, else null. */
export function schoolYearProblem(year: string): string | null {
  const bytes = new TextEncoder().encode(year).length;
  return bytes > longestSchoolYearBytes || year.includes('\u0000') ? schoolYearRule : null;
}
