/**
 * Every change the page makes: a command whose answer becomes the store's project (one undo step).
 * A refusal is shown as a toast and reported, so that the dialog that sent it stays open.
 */
import { commandClient } from '../lib/commandClient';
import { runCommands } from '../lib/commandRun';
import type { AttendanceReason, Institution } from '../lib/documentTypes';
import type { FollowUpSession } from '../lib/followUp/followUp';
import { projectStore } from '../lib/projectStore';
import { toastStore } from '../lib/toastStore';
import { rejectionText } from '../lib/transports/transport';
import type { Target } from './absences/bulkTargets';
import { failurePrefix } from './texts';

/** Sends one command; true when its answer reached the store. */
export async function change(send: () => Promise<Institution>): Promise<boolean> {
  try {
    projectStore.getState().setInstitution(await send());
    return true;
  } catch (reason) {
    toastStore.getState().push(`${failurePrefix}${rejectionText(reason)}`, 'error');
    return false;
  }
}

/** Sends one command per target, in order, as one undo step; true when every one went through. */
export async function changeAll(sends: readonly (() => Promise<Institution>)[]): Promise<boolean> {
  const outcome = await runCommands(sends, failurePrefix);
  return outcome.error === null;
}

const trimmedOrNull = (text: string) => (text.trim() === '' ? null : text.trim());

export function declareAbsence(session: FollowUpSession, note: string, makeupDate: string) {
  return change(() =>
    commandClient.addAttendanceException(
      session.activityId,
      session.blockIndex,
      session.date,
      makeupDate === '' ? 'Absent' : 'MadeUp',
      makeupDate === '' ? null : makeupDate,
      trimmedOrNull(note),
      'PersonalLeave',
    ),
  );
}

export function markMadeUp(session: FollowUpSession, makeupDate: string) {
  return change(() =>
    commandClient.updateAttendanceException(
      session.exceptionId!,
      'MadeUp',
      makeupDate,
      session.note,
      session.reason,
      true,
    ),
  );
}

export function validate(session: FollowUpSession) {
  return change(() =>
    commandClient.updateAttendanceException(
      session.exceptionId!,
      session.status === 'Held' || session.status === 'Upcoming' ? 'Absent' : session.status,
      session.makeupDate,
      session.note,
      session.reason,
      true,
    ),
  );
}

export function cancelDeclaration(exceptionId: string) {
  return change(() => commandClient.deleteAttendanceException(exceptionId));
}

/** One declaration per target, all of one status, reason and note. */
export function declareTargets(
  targets: readonly Target[],
  status: 'Absent' | 'Cancelled',
  reason: AttendanceReason,
  note: string,
) {
  return changeAll(
    targets.map(
      (target) => () =>
        commandClient.addAttendanceException(
          target.activityId,
          target.blockIndex,
          target.date,
          status,
          null,
          trimmedOrNull(note),
          reason,
        ),
    ),
  );
}

export { trimmedOrNull };
