import { confirmBox } from '../../lib/confirmBox';
import { runCommands, type RunStep } from '../../lib/commandRun';

export const addFailed = "Échec de l'ajout : ";
export const changeFailed = 'Échec de la modification : ';
export const deleteFailed = 'Échec de la suppression : ';
export const otherFailed = 'Échec : ';

/** Asks before a delete; « Supprimer » goes on. A delete is undone like any change (Ctrl+Z). */
export function confirmDelete(question: string): Promise<boolean> {
  return confirmBox(`${question} ?`, { confirmLabel: 'Supprimer', danger: true });
}

/** "Supprimer la salle " and the name between double quotes. */
export const quotedName = (name: string) => `"${name}"`;

/**
 * Sends one user action (one command or a run of them): the last answer goes to the store as one
 * undo step; a refusal shows its prefix and text. True when everything went through.
 */
export async function send(steps: RunStep | readonly RunStep[], failurePrefix: string): Promise<boolean> {
  const outcome = await runCommands(typeof steps === 'function' ? [steps] : steps, failurePrefix);
  return outcome.error === null;
}
