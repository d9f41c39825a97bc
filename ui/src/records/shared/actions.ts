import { runCommands, type RunStep } from '../../lib/commandRun';
import { confirmBox } from '../../lib/confirmBox';

export const addFailed = "Échec de l'ajout : ";
export const changeFailed = 'Échec de la modification : ';
export const deleteFailed = 'Échec de la suppression : ';
export const otherFailed = 'Échec : ';

/** How every delete question ends: each delete is one undo step, so it is never "irréversible". */
export const undoNote = 'Vous pourrez annuler avec Ctrl+Z.';

/**
 * Asks before a delete: the question, what the delete does besides (`consequence`, when there is
 * something to say), and how to take it back.
 */
export async function confirmDelete(question: string, consequence?: string): Promise<boolean> {
  const said = consequence ? ` ${consequence}` : '';
  return await confirmBox(`${question} ?${said} ${undoNote}`);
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
