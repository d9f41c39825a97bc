import { afterEach, beforeEach, expect, test } from 'vitest';

import { installFakeHost, makeProject } from './fakeHost';
import { followProjectChanges, projectChangedEvent } from './projectFollowing';
import { projectStore } from './projectStore';
import { toastStore } from './toastStore';

const named = (name: string) => makeProject({ name });
const store = () => projectStore.getState();

/** Resolves once `check` holds, looking after each turn of the event loop. */
async function until(check: () => boolean): Promise<void> {
  while (!check()) await new Promise((resolve) => setTimeout(resolve, 0));
}

let unlisten: (() => void) | null = null;

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(() => {
  unlisten?.();
  unlisten = null;
});

test("another caller's change is shown, and the undo history starts afresh", async () => {
  let backend = named('B');
  const host = installFakeHost({ get_institution: () => backend });
  projectStore.setState({ institution: named('B'), past: [named('A')], loading: false });
  unlisten = await followProjectChanges();

  // The page's own change: the backend holds what the page shows.
  host.deliver(projectChangedEvent, { revision: 3 });
  await until(() => host.commands().length === 1);
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(store().past).toHaveLength(1);

  backend = named('Autre appelant');
  host.deliver(projectChangedEvent, { revision: 4 });
  await until(() => store().institution?.name === 'Autre appelant');
  expect(store()).toMatchObject({ past: [], future: [] });
});

test('an event heard while the page waits for its own command looks only once it is stored', async () => {
  let answer: (project: unknown) => void = () => {};
  const host = installFakeHost({
    get_institution: () => named('C'),
    persist_current_session: () => null,
    add_teacher: () => new Promise((resolve) => (answer = resolve)),
  });
  projectStore.setState({ institution: named('B'), past: [named('A')], loading: false });
  unlisten = await followProjectChanges();

  const change = host.sent.length;
  const sending = (async () => {
    const { commandClient } = await import('./commandClient');
    const project = await commandClient.addTeacher('Awa Diop', 'AD', []);
    store().setInstitution(project);
  })();
  await until(() => host.sent.length > change);
  host.deliver(projectChangedEvent, { revision: 5 });
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(host.commands()).not.toContain('get_institution');
  answer(named('C'));
  await sending;
  await until(() => host.commands().includes('get_institution'));
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(store().institution?.name).toBe('C');
  expect(store().past.map((project) => project.name)).toEqual(['A', 'B']);
});
