import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, test } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { course, generation, placed, smallSchool } from '../testSchool';
import { LockDialog } from './LockDialog';

const school = smallSchool({
  activities: [
    course('maths'),
    course('fr', { subject_id: 'fr', student_set_ids: ['6b'], teacher_ids: ['ndiaye'] }),
  ],
  last_generation: generation([placed('maths', 0, 0, 0), placed('fr', 0, 0, 1)]),
});

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

async function showDialog(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const host = installFakeHost({ persist_current_session: () => null, ...answers });
  projectStore.setState({ institution: school, loading: false });
  let closed = 0;
  render(<LockDialog open onClose={() => (closed += 1)} />);
  return { host, closed: () => closed };
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

test('"Tout" locks every placed session with an empty id list, counted before the call', async () => {
  const { host, closed } = await showDialog({ set_locks_bulk: () => school });
  expect(screen.getByText('2 séance(s) placée(s) concernée(s) · 0 déjà verrouillée(s)')).toBeTruthy();
  fireEvent.click(button('Verrouiller'));
  await act(async () => {});
  expect(host.sent.at(-1)).toEqual({
    command: 'set_locks_bulk',
    args: { scope: 'all', ids: [], lock: true },
  });
  expect(toastStore.getState().toasts.map((t) => t.message)).toEqual(['2 séance(s) verrouillée(s).']);
  expect(closed()).toBe(1);
});

test('a scope needs a choice; a chosen teacher without sessions can be unlocked but not locked', async () => {
  const { host } = await showDialog({
    set_locks_bulk: () => {
      throw 'Choisissez au moins un élément.';
    },
  });
  fireEvent.click(button('Par enseignant'));
  expect(screen.getByText('Cochez au moins un élément.')).toBeTruthy();
  expect(button('Verrouiller').disabled).toBe(true);
  expect(button('Déverrouiller').disabled).toBe(true);

  fireEvent.change(screen.getByPlaceholderText('Rechercher…'), { target: { value: 'xyz' } });
  expect(screen.getByText('Aucun résultat.')).toBeTruthy();
  fireEvent.click(button('Tout sélectionner'));
  expect(button('Tout désélectionner')).toBeTruthy();
  expect(screen.getByText('2 séance(s) placée(s) concernée(s) · 0 déjà verrouillée(s)')).toBeTruthy();
  fireEvent.click(button('Tout désélectionner'));
  fireEvent.change(screen.getByPlaceholderText('Rechercher…'), { target: { value: '' } });

  const school2 = { ...school, last_generation: generation([placed('maths', 0, 0, 0)]) };
  act(() => projectStore.setState({ institution: school2 }));
  fireEvent.click(screen.getByRole('checkbox', { name: /Moussa Ndiaye/ }));
  expect(screen.getByTitle('0 verrouillée(s) sur 0 séance(s) placée(s)')).toBeTruthy();
  expect(button('Verrouiller').disabled).toBe(true);
  expect(button('Déverrouiller').disabled).toBe(false);
  fireEvent.click(button('Déverrouiller'));
  await act(async () => {});
  expect(host.sent.at(-1)?.args).toEqual({ scope: 'teacher', ids: ['ndiaye'], lock: false });
  expect(toastStore.getState().toasts.map((t) => [t.message, t.variant])).toEqual([
    ['Choisissez au moins un élément.', 'error'],
  ]);
  expect(screen.getByRole('checkbox', { name: /Moussa Ndiaye/ })).toHaveProperty('checked', true);
});
