/** Texts the shell shows in more than one place. */
export const closeLabel = 'Fermer';
export const unavailableDuringGeneration = "Indisponible pendant la génération de l'emploi du temps";
