import { commandClient } from '../../lib/commandClient';
import type { Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { rejectionText } from '../../lib/transports/transport';
import { toastError, toastSuccess } from '../sendCommand';
import type { SessionItem } from './planMapping';

/**
 * Creates the new disciplines, adds the sessions that have a room in one command, then assigns
 * and locks the named surveillants (a refused one is counted, not fatal). The last answer goes
 * to the store once, also after a failure, so the page never lags behind the backend and the
 * whole import is one undo step.
 */
export async function importPlan(periodId: string, items: readonly SessionItem[]): Promise<boolean> {
  let latest: Institution | null = null;
  try {
    const names = [
      ...new Set(items.map((item) => item.newDiscipline).filter((name): name is string => name !== null)),
    ];
    for (const name of names) latest = await commandClient.addSurveillanceDiscipline(name);
    const kept = items.filter((item) => item.session.room_id !== '');
    const disciplines = latest?.surveillance_disciplines ?? [];
    const sessions = kept.map((item) => ({
      ...item.session,
      period_id: periodId,
      subject_id:
        item.newDiscipline === null
          ? item.session.subject_id
          : (disciplines.find((d) => d.name === item.newDiscipline)?.id ?? ''),
    }));
    latest = await commandClient.addSurveillanceSessionsBulk(sessions);
    const added = latest.surveillance_sessions.slice(latest.surveillance_sessions.length - kept.length);
    let refused = 0;
    for (const [index, item] of kept.entries()) {
      for (const person of item.surveillants) {
        try {
          latest = await commandClient.addManualSurveillanceAssignment(
            added[index].id,
            person.kind,
            person.id,
          );
        } catch {
          refused += 1;
        }
      }
    }
    projectStore.getState().setInstitution(latest);
    const text = `${kept.length} séance(s) importée(s)`;
    if (refused > 0) toastError(`${text} — ${refused} surveillant(s) non repris (déjà pris à cette heure).`);
    else toastSuccess(`${text}.`);
    return true;
  } catch (reason) {
    if (latest) projectStore.getState().setInstitution(latest);
    toastError(`Échec de l'import : ${rejectionText(reason)}`);
    return false;
  }
}
