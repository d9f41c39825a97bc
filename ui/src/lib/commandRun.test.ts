import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import { runCommands } from './commandRun';
import { makeProject } from './fakeHost';
import { flushPendingAutosave, projectStore } from './projectStore';
import { toastStore } from './toastStore';

const named = (name: string) => makeProject({ name });
const toastMessages = () => toastStore.getState().toasts.map((toast) => toast.message);

beforeEach(() => {
  vi.useFakeTimers();
  projectStore.setState({ ...projectStore.getInitialState(), institution: named('avant') }, true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  projectStore.setState(projectStore.getInitialState(), true);
  await flushPendingAutosave().catch(() => {});
  vi.useRealTimers();
});

test('sends each step after the one before, and makes the whole run one undo step', async () => {
  const order: string[] = [];
  const step = (name: string) => async () => {
    order.push(`début ${name}`);
    await Promise.resolve();
    order.push(`fin ${name}`);
    return named(name);
  };
  const outcome = await runCommands([step('un'), step('deux'), step('trois')], "Échec de l'ajout : ");
  expect(order).toEqual(['début un', 'fin un', 'début deux', 'fin deux', 'début trois', 'fin trois']);
  expect(outcome).toEqual({ completed: 3, error: null });
  expect(projectStore.getState().institution?.name).toBe('trois');
  expect(projectStore.getState().past.map((project) => project.name)).toEqual(['avant']);
  expect(toastMessages()).toEqual([]);
});

test('a refusal stops the run, keeps what went through and says why with the prefix', async () => {
  const third = vi.fn(async () => named('trois'));
  const outcome = await runCommands(
    [async () => named('un'), async () => Promise.reject('Matière introuvable.'), third],
    "Échec de l'import : ",
  );
  expect(outcome).toEqual({ completed: 1, error: 'Matière introuvable.' });
  expect(third).not.toHaveBeenCalled();
  expect(projectStore.getState().institution?.name).toBe('un');
  expect(toastMessages()).toEqual(["Échec de l'import : Matière introuvable."]);
});

test('a run refused at its first step leaves the project and the undo history as they were', async () => {
  const outcome = await runCommands([async () => Promise.reject(new Error('Délai dépassé'))], 'Échec : ');
  expect(outcome).toEqual({ completed: 0, error: 'Délai dépassé' });
  expect(projectStore.getState().institution?.name).toBe('avant');
  expect(projectStore.getState().past).toEqual([]);
  expect(toastMessages()).toEqual(['Échec : Délai dépassé']);
});

test('an empty run changes nothing', async () => {
  expect(await runCommands([], 'Échec : ')).toEqual({ completed: 0, error: null });
  expect(projectStore.getState().past).toEqual([]);
});
