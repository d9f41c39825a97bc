import { listenToEvent, type Unlisten } from './commandClient';
import { commandsSent, commandsSettled } from './host/host';
import { projectStore } from './projectStore';

/** The backend's word that a command changed the project, whoever sent it: `{ revision }`. */
export const projectChangedEvent = 'project-changed';

/**
 * Keeps the shown project in step with changes other callers make (the loopback, another window).
 * The page hears its own changes too: it looks only once its own commands have been answered and
 * stored, and then the backend's project is the one it shows, so nothing happens. A change of its
 * own sent while it looked makes it look again later.
 */
export function followProjectChanges(): Promise<Unlisten> {
  let looking = false;
  let again = false;
  const look = async () => {
    if (looking) {
      again = true;
      return;
    }
    looking = true;
    try {
      do {
        again = false;
        await commandsSettled();
        const sent = commandsSent();
        const shown = projectStore.getState().institution;
        if (shown === null || projectStore.getState().generating) continue;
        await projectStore.getState().followBackend();
        // followBackend's own read is one command; any other means the page changed the project.
        if (commandsSent() !== sent + 1) again = true;
      } while (again);
    } catch {
      // The next change looks again; a failed read leaves the shown project as it was.
    } finally {
      looking = false;
    }
  };
  return listenToEvent(projectChangedEvent, () => void look());
}
