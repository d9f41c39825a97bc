/** The footer's product line. */
export const productLine = 'VORNE — Suite BRANTEX';

/** The line above every document's school head. */
export const brandLine = "VORNE — Logiciel d'Emploi du Temps et de Suivi Académique";

/** The brand line and the title rule. */
export const brandColor = '#1d5f43';

/** The scales a timetable tries, in this order, until it fits its pages. */
export const fitScales: readonly number[] = [1, 0.9, 0.8, 0.72, 0.64, 0.56, 0.5];
