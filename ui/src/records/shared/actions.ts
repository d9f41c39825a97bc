import { runCommands, type RunStep } from '../../lib/commandRun';

export const addFailed = "Échec de l'ajout : ";
export const changeFailed = 'Échec de la modification : ';
export const deleteFailed = 'Échec de la suppression : ';
export const otherFailed = 'Échec : ';

/** The web view's own yes/no box; every delete ends its question with the same warning. */
export function confirmDelete(question: string): boolean {
  return window.confirm(`${question} ? Cette action est irréversible.`);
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
