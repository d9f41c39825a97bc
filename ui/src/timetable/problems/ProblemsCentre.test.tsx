import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, test } from 'vitest';

import type { Issue } from '../../lib/commandAnswers';
import { installFakeHost } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { smallSchool } from '../testSchool';
import { ProblemsCentre } from './ProblemsCentre';

const locked: Issue = {
  severity: 'critical',
  category: 'Verrous',
  message: 'Deux cours verrouillés au même créneau',
  hint: 'Déverrouillez-en un.',
  refs: [
    { kind: 'activity', id: 'maths', label: 'Maths 6A', block: 0 },
    { kind: 'teacher', id: 'diallo', label: 'Awa Diallo', block: null },
  ],
  slot: { day: 0, period: 1, duration: 1 },
  actions: [
    { kind: 'unlock', label: 'Déverrouiller', activity_id: 'maths', block: 0 },
    { kind: 'complete', label: 'Compléter', activity_id: null, block: null },
  ],
};
const onlyActivity: Issue = {
  ...locked,
  severity: 'warning',
  message: 'Cours sans salle',
  refs: [locked.refs[0]],
  actions: [{ kind: 'open_activity', label: 'Ouvrir le cours', activity_id: 'maths', block: null }],
};

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

const toasts = () => toastStore.getState().toasts.map((toast) => toast.message);

function show(
  answers: Record<string, (args: Record<string, unknown>) => unknown>,
  fixedList: Issue[] | null = null,
) {
  const host = installFakeHost({ persist_current_session: () => null, ...answers });
  projectStore.setState({ institution: smallSchool(), loading: false });
  const calls: string[] = [];
  const view = render(
    <ProblemsCentre
      open
      onClose={() => calls.push('close')}
      fixedList={fixedList}
      onGoTo={(ref, slot) => calls.push(`go ${ref.id} ${JSON.stringify(slot)}`)}
      onOpenActivity={(id) => calls.push(`activity ${id}`)}
      onComplete={fixedList === null ? () => calls.push('complete') : undefined}
    />,
  );
  return { host, calls, view };
}

test('the fetched list: chips, references, actions, and an unlock that fetches again', async () => {
  let answers = [locked, onlyActivity];
  const { host, calls } = show({
    list_issues: () => answers,
    unlock_block: () => smallSchool({ name: 'Déverrouillé' }),
  });
  await act(async () => {});
  const chips = screen.getAllByRole('button', { pressed: false }).map((button) => button.textContent);
  expect(chips).toEqual(['1 bloquant', '1 à vérifier', '0 info']);
  expect(screen.queryByRole('group', { name: 'Catégories' })).toBeNull();

  const [first, second] = within(screen.getByRole('list', { name: 'Problèmes' })).getAllByRole('listitem');
  fireEvent.click(within(first).getByTitle("Voir l'emploi du temps : Awa Diallo (créneau mis en évidence)"));
  fireEvent.click(within(first).getByRole('button', { name: "Voir dans l'emploi du temps" }));
  fireEvent.click(within(first).getByTitle('Ouvrir ce cours'));
  fireEvent.click(within(first).getByRole('button', { name: 'Compléter' }));
  expect(within(second).queryByRole('button', { name: "Voir dans l'emploi du temps" })).toBeNull();
  fireEvent.click(within(second).getByRole('button', { name: 'Ouvrir le cours' }));
  expect(calls).toEqual([
    'go diallo {"day":0,"period":1,"duration":1}',
    'go diallo {"day":0,"period":1,"duration":1}',
    'activity maths',
    'complete',
    'activity maths',
  ]);

  answers = [];
  fireEvent.click(within(first).getByRole('button', { name: 'Déverrouiller' }));
  await act(async () => {});
  expect(host.sent.find((call) => call.command === 'unlock_block')?.args).toEqual({
    activityId: 'maths',
    blockIndex: 0,
  });
  expect(projectStore.getState().institution?.name).toBe('Déverrouillé');
  expect(toasts()).toEqual(['Cours déverrouillé.']);
  expect(host.commands().filter((command) => command === 'list_issues')).toHaveLength(2);
  expect(screen.getByText('Aucun problème détecté.')).toBeTruthy();
});

test('filters keep the counts; a search matching nothing says so', async () => {
  show({ list_issues: () => [locked, { ...onlyActivity, category: 'Salles' }] });
  await act(async () => {});
  expect(
    within(screen.getByRole('group', { name: 'Catégories' }))
      .getAllByRole('button')
      .map((b) => b.textContent),
  ).toEqual(['Tout 2', 'Verrous 1', 'Salles 1']);
  fireEvent.click(screen.getByTitle('Afficher seulement : Bloquant'));
  expect(screen.getAllByRole('listitem')).toHaveLength(1);
  expect(screen.getByTitle('Afficher toutes les gravités').textContent).toBe('1 bloquant');
  expect(screen.getByText('1 à vérifier')).toBeTruthy();
  fireEvent.change(screen.getByPlaceholderText('Prof, classe, matière…'), {
    target: { value: 'nulle part' },
  });
  expect(screen.getByText('Aucun problème ne correspond à ce filtre.')).toBeTruthy();
});

test('a failed fetch keeps the previous list; a failed unlock reports the text alone', async () => {
  let fail = false;
  const { host } = show({
    list_issues: () => {
      if (fail) throw 'illisible';
      return [locked];
    },
    unlock_block: () => {
      throw 'Cours introuvable';
    },
  });
  await act(async () => {});
  fail = true;
  fireEvent.click(screen.getByRole('button', { name: 'Relancer le diagnostic' }));
  await act(async () => {});
  expect(toasts()).toEqual(['Diagnostic impossible : illisible']);
  expect(screen.getByText('Deux cours verrouillés au même créneau')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Déverrouiller' }));
  await act(async () => {});
  expect(toasts()).toEqual(['Diagnostic impossible : illisible', 'Cours introuvable']);
  expect(host.commands().filter((command) => command === 'list_issues')).toHaveLength(2);
});

test('a fixed list is never fetched nor changed, and offers no completion', async () => {
  const { host } = show({ unlock_block: () => smallSchool() }, [locked]);
  await act(async () => {});
  expect(screen.queryByRole('button', { name: 'Relancer le diagnostic' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Compléter' })).toBeNull();
  fireEvent.click(screen.getByRole('button', { name: 'Déverrouiller' }));
  await act(async () => {});
  expect(host.commands()).toEqual(['unlock_block']);
  expect(screen.getByText('Deux cours verrouillés au même créneau')).toBeTruthy();
});
