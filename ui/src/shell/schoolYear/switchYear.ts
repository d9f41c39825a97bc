import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { Institution, NewYearCarryOver, StoredYearConflict } from '../../lib/documentTypes';

/** The question asked before a switch stores the open project over another school's year. */
export function conflictQuestion({ year, stored_name, held_name }: StoredYearConflict): string {
  return (
    `L'année scolaire « ${year} » enregistrée contient un autre établissement, « ${stored_name} ». ` +
    `Changer d'année la remplacera par le projet ouvert, « ${held_name} », et « ${stored_name} » ` +
    `sera perdu. Pour garder les deux, annulez puis changez d'abord l'année scolaire du projet ouvert ` +
    `(Paramètres). Remplacer l'année enregistrée ?`
  );
}

/**
 * Opens or creates `year`. When storing the open project would overwrite a stored year holding
 * another school's project, the user is asked first: null when they decline.
 */
export async function switchYear(year: string, carryOver?: NewYearCarryOver): Promise<Institution | null> {
  const conflict = await commandClient.storedYearConflict();
  if (
    conflict !== null &&
    !(await confirmBox(conflictQuestion(conflict), { confirmLabel: 'Remplacer', danger: true }))
  ) {
    return null;
  }
  return commandClient.switchSchoolYear(year, carryOver, conflict !== null);
}
