import { afterEach, beforeEach, expect, test } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { installFakeHost } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { examSchool, session } from '../testing/examSchool';
import { importPlan } from './importPlan';
import type { SessionItem } from './planMapping';

const item = (
  student_set_id: string,
  room_id: string,
  surveillants: SessionItem['surveillants'] = [],
): SessionItem => ({
  session: {
    subject_id: '',
    student_set_id,
    date: '2027-01-18',
    start_time: '08:00',
    duration_hours: 2,
    room_id,
    required_surveillants: 1,
  },
  newDiscipline: 'Dictée',
  surveillants,
});

beforeEach(() => {
  projectStore.setState(
    { ...projectStore.getInitialState(), institution: examSchool(), loading: false },
    true,
  );
  toastStore.setState(toastStore.getInitialState(), true);
});
afterEach(() => flushPendingAutosave());

test('creates the discipline, adds the sessions with a room, counts a refused surveillant; one undo step', async () => {
  let project: Institution = examSchool({ surveillance_disciplines: [] });
  const host = installFakeHost({
    persist_current_session: () => null,
    add_surveillance_discipline: (args) =>
      (project = { ...project, surveillance_disciplines: [{ id: 'new', name: String(args.name) }] }),
    add_surveillance_sessions_bulk: (args) =>
      (project = {
        ...project,
        surveillance_sessions: (args.sessions as object[]).map((s) => session('', s)),
      }),
    add_manual_surveillance_assignment: (args) => {
      if (args.id === 't2') throw 'Moussa Fall surveille déjà à cette heure.';
      return project;
    },
  });
  const done = await importPlan('p1', [
    item('6a', 'r1', [{ kind: 'Teacher', id: 't1' }]),
    item('6b', ''),
    item('3a', 'r2', [{ kind: 'Teacher', id: 't2' }]),
  ]);
  expect(done).toBe(true);
  expect(host.commands()).toEqual([
    'add_surveillance_discipline',
    'add_surveillance_sessions_bulk',
    'add_manual_surveillance_assignment',
    'add_manual_surveillance_assignment',
  ]);
  const sent = host.sent[1].args.sessions as {
    subject_id: string;
    period_id: string;
    student_set_id: string;
  }[];
  expect(sent.map((s) => [s.student_set_id, s.subject_id, s.period_id])).toEqual([
    ['6a', 'new', 'p1'],
    ['3a', 'new', 'p1'],
  ]);
  // The refused one is the second added session's: ids are those the bulk add sent.
  const ids = (host.sent[1].args.sessions as { id: string }[]).map((s) => s.id);
  expect([host.sent[2].args.sessionId, host.sent[3].args.sessionId]).toEqual(ids);
  expect(toastStore.getState().toasts.map((t) => t.message)).toEqual([
    '2 séance(s) importée(s) — 1 surveillant(s) non repris (déjà pris à cette heure).',
  ]);
  expect(projectStore.getState().past).toHaveLength(1);
});

test('a refused bulk add stops the import, keeping what was done', async () => {
  installFakeHost({
    persist_current_session: () => null,
    add_surveillance_discipline: () =>
      examSchool({ surveillance_disciplines: [{ id: 'new', name: 'Dictée' }] }),
    add_surveillance_sessions_bulk: () => {
      throw 'Salle inconnue.';
    },
  });
  expect(await importPlan('p1', [item('6a', 'r1')])).toBe(false);
  expect(toastStore.getState().toasts.map((t) => t.message)).toEqual(["Échec de l'import : Salle inconnue."]);
  expect(projectStore.getState().institution?.surveillance_disciplines).toEqual([
    { id: 'new', name: 'Dictée' },
  ]);
});
