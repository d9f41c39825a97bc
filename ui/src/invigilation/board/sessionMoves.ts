import { commandClient } from '../../lib/commandClient';
import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { rejectionText } from '../../lib/transports/transport';
import { minutesOf, overlaps, personName } from '../lookups';
import { toastError, toastSuccess } from '../sendCommand';

interface MoveOutcome {
  /** The last answer that came back, null when the move itself failed. */
  latest: Institution | null;
  /** Surveillants taken off the moved session because they invigilate elsewhere then. */
  released: string[];
  error: string | null;
}

/**
 * Moves one session, keeping its surveillants except those already invigilating elsewhere at the
 * new time: they are taken off it. Nothing reaches the store here.
 */
async function moveOne(session: SurveillanceSession, date: string, startTime: string): Promise<MoveOutcome> {
  const released: string[] = [];
  let latest: Institution | null = null;
  try {
    latest = await commandClient.updateSurveillanceSession(session.id, {
      ...session,
      date,
      start_time: startTime,
    });
    const start = minutesOf(startTime);
    const moved = { start, end: start + Math.round(session.duration_hours * 60) };
    const answer = latest;
    const plan = answer.last_surveillance_generation?.assignments ?? [];
    const clashes = plan
      .filter((a) => a.session_id === session.id)
      .filter((own) =>
        plan.some((other) => {
          if (other.session_id === session.id) return false;
          if (
            other.surveillant_kind !== own.surveillant_kind ||
            other.surveillant_id !== own.surveillant_id
          ) {
            return false;
          }
          const elsewhere = answer.surveillance_sessions.find((s) => s.id === other.session_id);
          if (!elsewhere || elsewhere.date !== date) return false;
          const from = minutesOf(elsewhere.start_time);
          return overlaps(moved, { start: from, end: from + Math.round(elsewhere.duration_hours * 60) });
        }),
      );
    for (const clash of clashes) {
      latest = await commandClient.removeSurveillanceAssignment(
        session.id,
        clash.surveillant_kind,
        clash.surveillant_id,
      );
      released.push(personName(latest, clash.surveillant_kind, clash.surveillant_id));
    }
    return { latest, released, error: null };
  } catch (reason) {
    return { latest, released: [], error: rejectionText(reason) };
  }
}

/** Moves a session on the board; the store gets the last answer once, so one undo step. */
export async function moveSession(
  session: SurveillanceSession,
  date: string,
  startTime: string,
): Promise<void> {
  const outcome = await moveOne(session, date, startTime);
  if (outcome.latest) projectStore.getState().setInstitution(outcome.latest);
  if (outcome.error !== null) toastError(`Déplacement impossible : ${outcome.error}`);
  else if (outcome.released.length > 0) {
    toastError(
      `Épreuve déplacée. ${outcome.released.join(', ')} déjà pris(e) à cette heure : place(s) à pourvoir.`,
    );
  } else toastSuccess('Épreuve déplacée, avec ses surveillants.');
}

/** Moves a common exam for all its classes, one session after another, with one toast at the end. */
export async function moveSessions(
  sessions: readonly SurveillanceSession[],
  date: string,
  startTime: string,
): Promise<void> {
  let latest: Institution | null = null;
  const released = new Set<string>();
  let error: string | null = null;
  for (const session of sessions) {
    const outcome = await moveOne(session, date, startTime);
    if (outcome.latest) latest = outcome.latest;
    outcome.released.forEach((name) => released.add(name));
    error = outcome.error;
    if (error !== null) break;
  }
  if (latest) projectStore.getState().setInstitution(latest);
  if (error !== null) {
    toastError(`Déplacement impossible : ${error}`);
    return;
  }
  const count = sessions.length;
  if (released.size > 0) {
    toastError(
      `Épreuve déplacée pour ${count} classe(s). Déjà pris(e) à cette heure, à remplacer : ${[...released].join(', ')}.`,
    );
  } else toastSuccess(`Épreuve déplacée pour ${count} classe(s), avec leurs surveillants.`);
}
