/**
 * What a form says about a field that keeps it from being saved; each names the field by its
 * label, between French quotes.
 */
export const wholeNumberWanted = 'Indiquez un nombre entier positif ou nul.';
export const numberProblem = (field: string) => `« ${field} » : ${wholeNumberWanted}`;
export const atLeastProblem = (field: string, least: number) =>
  `« ${field} » : Indiquez un nombre entier d'au moins ${least}.`;
export const requiredProblem = (field: string) => `« ${field} » est obligatoire.`;
export const choiceProblem = (field: string) => `Choisissez « ${field} ».`;
export const noSlotProblem = (field: string) => `Cochez au moins un créneau dans « ${field} ».`;
