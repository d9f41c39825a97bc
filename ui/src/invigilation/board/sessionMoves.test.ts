import { afterEach, beforeEach, describe, expect, test } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { installFakeHost } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { moveSession, moveSessions } from './sessionMoves';
import { examSchool, session } from '../testing/examSchool';

const assign = (session_id: string, id: string) => ({
  session_id,
  surveillant_kind: 'Teacher' as const,
  surveillant_id: id,
  locked: false,
});

/** s1 at 08:00 watched by Awa and Moussa; Awa also watches s2 at 10:00. */
function planned(s1Start = '08:00', s1Assignments = [assign('s1', 't1'), assign('s1', 't2')]): Institution {
  return examSchool({
    surveillance_sessions: [
      session('s1', { start_time: s1Start }),
      session('s2', { student_set_id: '6b', room_id: 'r2', start_time: '10:00' }),
    ],
    last_surveillance_generation: { assignments: [...s1Assignments, assign('s2', 't1')], understaffed: [] },
  });
}

beforeEach(() => {
  projectStore.setState({ ...projectStore.getInitialState(), institution: planned(), loading: false }, true);
  toastStore.setState(toastStore.getInitialState(), true);
});
afterEach(() => flushPendingAutosave());

const toasts = () => toastStore.getState().toasts.map((t) => [t.message, t.variant]);

describe('session moves', () => {
  test('a surveillant busy at the new time leaves the moved exam; one undo step', async () => {
    const host = installFakeHost({
      persist_current_session: () => null,
      update_surveillance_session: () => planned('10:30'),
      remove_surveillance_assignment: () => planned('10:30', [assign('s1', 't2')]),
    });
    await moveSession(planned().surveillance_sessions[0], '2026-03-09', '10:30');
    expect(host.sent.map((c) => [c.command, c.args.id])).toEqual([
      ['update_surveillance_session', 's1'],
      ['remove_surveillance_assignment', 't1'],
    ]);
    expect(toasts()).toEqual([
      ['Épreuve déplacée. Awa Diop déjà pris(e) à cette heure : place(s) à pourvoir.', 'error'],
    ]);
    expect(projectStore.getState().past).toHaveLength(1);
  });

  test('a free time keeps everyone; a refused move says why and changes nothing', async () => {
    installFakeHost({
      persist_current_session: () => null,
      update_surveillance_session: () => planned('14:00'),
    });
    await moveSession(planned().surveillance_sessions[0], '2026-03-09', '14:00');
    expect(toasts()).toEqual([['Épreuve déplacée, avec ses surveillants.', 'success']]);

    toastStore.setState(toastStore.getInitialState(), true);
    installFakeHost({
      update_surveillance_session: () => {
        throw 'Séance introuvable.';
      },
    });
    await moveSessions(planned().surveillance_sessions, '2026-03-10', '08:00');
    expect(toasts()).toEqual([['Déplacement impossible : Séance introuvable.', 'error']]);
    expect(projectStore.getState().past).toHaveLength(1);
  });
});
