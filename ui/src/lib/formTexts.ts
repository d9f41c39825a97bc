/**
 * What a form says about a field that keeps it from being saved; each names the field by its
 * label, between French quotes.
 */
export const wholeNumberWanted = 'Indiquez un nombre entier positif ou nul.';
export const numberProblem = (field: string) => `« ${field} » : ${wholeNumberWanted}`;
export const requiredProblem = (field: string) => `« ${field} » est obligatoire.`;
export const choiceProblem = (field: string) => `Choisissez « ${field} ».`;
