import type { Institution } from './documentTypes';
import { projectStore, type ChangeOptions } from './projectStore';
import { toastStore } from './toastStore';
import { rejectionText } from './transports/transport';

/** One command of a run: it sends its arguments and answers the whole project. */
export type RunStep = () => Promise<Institution>;

export interface RunOutcome {
  /** How many steps went through, in order. */
  completed: number;
  /** The refusal that stopped the run, or null when every step went through. */
  error: string | null;
}

/**
 * Runs several commands as one user action (a CSV import, a bulk delete, a collective event): each
 * step is awaited before the next is sent, and the last answer that came back goes to the project
 * store once, so the whole run is a single undo step. A refusal stops the run; the steps before it
 * stay done, the store still receives their project (the page never lags behind the backend), and
 * the failure is shown as `failurePrefix` followed by the backend's text.
 */
export async function runCommands(
  steps: readonly RunStep[],
  failurePrefix: string,
  options?: ChangeOptions,
): Promise<RunOutcome> {
  let latest: Institution | null = null;
  let completed = 0;
  let error: string | null = null;
  for (const step of steps) {
    try {
      latest = await step();
      completed += 1;
    } catch (reason) {
      error = rejectionText(reason);
      break;
    }
  }
  if (latest !== null) projectStore.getState().setInstitution(latest, options);
  if (error !== null) toastStore.getState().push(`${failurePrefix}${error}`, 'error');
  return { completed, error };
}
