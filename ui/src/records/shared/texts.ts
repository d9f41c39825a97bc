/** Texts the record pages show in more than one place. */
export const invalidHoursToast =
  'Heures officielles/semaine invalides — indiquez un nombre entier positif ou nul.';

export const noSubjectAssigned = 'Aucune matière assignée';
export const unknownColour = '#999';

/** "1 élève", "2 élèves": a plural "s" above 1. */
export const plural = (count: number, word: string) => `${count} ${word}${count > 1 ? 's' : ''}`;
