import type { Institution } from '../lib/documentTypes';
import { projectStore } from '../lib/projectStore';
import { toastStore } from '../lib/toastStore';
import { rejectionText } from '../lib/transports/transport';

/**
 * Sends one change and hands its answer (the whole project) to the store, which makes it one undo
 * step. A refusal shows `failurePrefix` and the backend's text; the result says whether it went through.
 */
export async function sendChange(
  call: () => Promise<Institution>,
  failurePrefix = 'Échec : ',
): Promise<boolean> {
  try {
    projectStore.getState().setInstitution(await call());
    return true;
  } catch (reason) {
    toastStore.getState().push(`${failurePrefix}${rejectionText(reason)}`, 'error');
    return false;
  }
}

export function toastError(message: string): void {
  toastStore.getState().push(message, 'error');
}

export function toastSuccess(message: string): void {
  toastStore.getState().push(message, 'success');
}
