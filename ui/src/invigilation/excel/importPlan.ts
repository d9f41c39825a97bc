import { commandClient } from '../../lib/commandClient';
import { runCommands, type RunStep } from '../../lib/commandRun';
import type { Institution } from '../../lib/documentTypes';
import { toastError, toastSuccess } from '../sendCommand';
import type { SessionItem } from './planMapping';

/**
 * Creates the new disciplines, adds the sessions that have a room in one command, then assigns
 * and locks the named surveillants, a refused one counted and skipped. It is one run of the
 * shared helper: the last answer reaches the store once, also after a failure, and the whole
 * import is one undo step.
 */
export async function importPlan(periodId: string, items: readonly SessionItem[]): Promise<boolean> {
  let latest: Institution | null = null;
  let refused = 0;
  const remember = async (call: Promise<Institution>) => (latest = await call);
  const names = [
    ...new Set(items.flatMap((item) => (item.newDiscipline === null ? [] : [item.newDiscipline]))),
  ];
  const kept = items.filter((item) => item.session.room_id !== '');

  const steps: RunStep[] = names.map((name) => () => remember(commandClient.addSurveillanceDiscipline(name)));
  steps.push(() => {
    const disciplines = latest?.surveillance_disciplines ?? [];
    const sessions = kept.map((item) => ({
      ...item.session,
      period_id: periodId,
      subject_id:
        item.newDiscipline === null
          ? item.session.subject_id
          : (disciplines.find((d) => d.name === item.newDiscipline)?.id ?? ''),
    }));
    return remember(commandClient.addSurveillanceSessionsBulk(sessions));
  });
  kept.forEach((item, index) => {
    for (const person of item.surveillants) {
      steps.push(async () => {
        const answer = latest as Institution;
        // The sessions just added are the last ones of the answer, in order.
        const added = answer.surveillance_sessions.slice(answer.surveillance_sessions.length - kept.length);
        try {
          return await remember(
            commandClient.addManualSurveillanceAssignment(added[index].id, person.kind, person.id),
          );
        } catch {
          refused += 1;
          return answer;
        }
      });
    }
  });

  const outcome = await runCommands(steps, "Échec de l'import : ");
  if (outcome.error !== null) return false;
  const text = `${kept.length} séance(s) importée(s)`;
  if (refused > 0) toastError(`${text} — ${refused} surveillant(s) non repris (déjà pris à cette heure).`);
  else toastSuccess(`${text}.`);
  return true;
}
