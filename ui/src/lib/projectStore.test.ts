import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { GenerationResult, Institution } from './documentTypes';
import { installFakeHost, makeProject } from './fakeHost';
import { flushPendingAutosave, projectStore } from './projectStore';
import { toastStore } from './toastStore';

const generated: GenerationResult = {
  placements: [],
  unplaced_activity_ids: [],
  soft_violations: 0,
  score: 100,
  diagnostics: [],
  unplaced_explanations: [],
  cancelled: false,
  quality_breakdown: { teachers: 100, classes: 100, gaps: 100, preferences: 100 },
};

const named = (name: string, overrides: Partial<Institution> = {}) => makeProject({ name, ...overrides });
const store = () => projectStore.getState();
const names = (projects: Institution[]) => projects.map((project) => project.name);
const toastMessages = () => toastStore.getState().toasts.map((toast) => toast.message);

/** The backend answers a restore with the project it was sent. */
const echoRestore = (args: Record<string, unknown>) => args.institution;
/** The backend holds the project the page shows: no other caller changed it. */
const shownProject = () => store().institution;

beforeEach(() => {
  vi.useFakeTimers();
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  await flushPendingAutosave();
  vi.useRealTimers();
});

describe('refresh', () => {
  test('shows the saved session, and the current project when there is none', async () => {
    const host = installFakeHost({ load_current_session: () => named('Lycée de Kaolack') });
    await store().refresh();
    expect(store().institution?.name).toBe('Lycée de Kaolack');
    expect(host.commands()).toEqual(['load_current_session']);

    projectStore.setState(projectStore.getInitialState(), true);
    const fresh = installFakeHost({
      load_current_session: () => null,
      get_institution: () => named('Nouvel établissement'),
    });
    await store().refresh();
    expect(store()).toMatchObject({ loading: false, error: null });
    expect(store().institution?.name).toBe('Nouvel établissement');
    expect(fresh.commands()).toEqual(['load_current_session', 'get_institution']);
    vi.advanceTimersByTime(5000);
    expect(fresh.commands()).not.toContain('persist_current_session');
  });

  test('keeps the failure text and the project it had', async () => {
    installFakeHost({
      load_current_session: () => null,
      get_institution: () => {
        throw new Error('Le projet est illisible.');
      },
    });
    projectStore.setState({ institution: named('Avant') });
    await store().refresh();
    expect(store()).toMatchObject({ loading: false, error: 'Le projet est illisible.' });
    expect(store().institution?.name).toBe('Avant');
  });
});

describe('changes and the undo history', () => {
  test.each([
    { name: 'after changes and an undo', past: ['A', 'B'], future: ['C'], told: true },
    { name: 'with no history to lose', past: [], future: [], told: false },
  ])(
    'another year or a project read from a file starts the history afresh, $name',
    async ({ past, future, told }) => {
      const host = installFakeHost({ persist_current_session: () => null, restore_institution: echoRestore });
      projectStore.setState({
        institution: named('Lycée de Mbour', { last_generation: generated }),
        past: past.map((name) => named(name)),
        future: future.map((name) => named(name)),
        scheduleStale: true,
      });
      store().setInstitution(named('CEM de Kaolack'), { newHistory: true });
      expect(store()).toMatchObject({ past: [], future: [], scheduleStale: false });
      expect(toastMessages()).toEqual(
        told ? ["L'historique d'annulation repart de zéro : Ctrl+Z ne ramène pas le projet précédent."] : [],
      );
      await store().undo();
      await store().redo();
      expect(store().institution?.name).toBe('CEM de Kaolack');
      expect(host.commands()).not.toContain('restore_institution');
      vi.advanceTimersByTime(1200);
      expect(host.commands()).toContain('persist_current_session');
    },
  );

  test('keeps the 50 latest projects, dropping the oldest', () => {
    installFakeHost({ persist_current_session: () => null });
    store().setInstitution(named('0'));
    for (let step = 1; step <= 51; step++) store().setInstitution(named(String(step)));
    expect(store().past).toHaveLength(50);
    expect(store().past[0].name).toBe('1');
    expect(store().past.at(-1)?.name).toBe('50');
    expect(store().institution?.name).toBe('51');
  });

  test.each([
    {
      name: 'a plain edit after a generation',
      previous: { last_generation: generated },
      options: {},
      stale: true,
    },
    {
      name: 'a generation result',
      previous: { last_generation: generated },
      options: { fromGeneration: true },
      stale: false,
    },
    { name: 'an edit without a generation', previous: {}, options: {}, stale: false },
  ])('$name marks the timetable out of date: $stale', ({ previous, options, stale }) => {
    installFakeHost({ persist_current_session: () => null });
    projectStore.setState({ institution: named('Avant', previous), scheduleStale: !stale });
    store().setInstitution(named('Après'), options);
    expect(store().scheduleStale).toBe(stale);
  });

  test('undo and redo send whole projects back and move them between the stacks', async () => {
    const host = installFakeHost({
      restore_institution: echoRestore,
      persist_current_session: () => null,
      get_institution: shownProject,
    });
    projectStore.setState({ institution: named('A', { last_generation: generated }) });
    store().setInstitution(named('B'));
    store().setInstitution(named('C'));

    await store().undo();
    expect(store().institution?.name).toBe('B');
    expect(names(store().past)).toEqual(['A']);
    expect(names(store().future)).toEqual(['C']);
    await store().undo();
    expect(store().institution?.name).toBe('A');
    expect(store().scheduleStale).toBe(true);
    expect(names(store().future)).toEqual(['B', 'C']);

    await store().redo();
    expect(store().institution?.name).toBe('B');
    expect(store().scheduleStale).toBe(false);
    expect(names(store().past)).toEqual(['A']);
    expect(names(store().future)).toEqual(['C']);
    const restored = host.sent.filter((call) => call.command === 'restore_institution');
    expect(restored.map((call) => (call.args.institution as Institution).name)).toEqual(['B', 'A', 'B']);

    store().setInstitution(named('D'));
    expect(store().future).toEqual([]);
    await store().redo();
    expect(store().institution?.name).toBe('D');
  });

  test('the project answered by the backend is the one shown, not the one sent', async () => {
    installFakeHost({
      restore_institution: (args) => ({ ...(args.institution as Institution), name: 'Relu' }),
      persist_current_session: () => null,
      get_institution: shownProject,
    });
    projectStore.setState({ institution: named('A') });
    store().setInstitution(named('B'));
    await store().undo();
    expect(store().institution?.name).toBe('Relu');
    expect(names(store().future)).toEqual(['B']);
  });

  test('nothing is sent while a generation runs, with nothing to undo, or before the project is loaded', async () => {
    const host = installFakeHost({ restore_institution: echoRestore, persist_current_session: () => null });
    await store().undo();
    await store().redo();
    projectStore.setState({ institution: named('A'), past: [named('0')], future: [named('B')] });
    store().setGenerating(true);
    await store().undo();
    await store().redo();
    projectStore.setState({ generating: false, past: [], future: [] });
    await store().undo();
    await store().redo();
    expect(host.sent).toEqual([]);
    expect(store().institution?.name).toBe('A');
  });

  test.each([
    { action: 'undo' as const, prefix: "Échec de l'annulation : " },
    { action: 'redo' as const, prefix: 'Échec du rétablissement : ' },
  ])('a refused $action leaves everything as it was and says why', async ({ action, prefix }) => {
    installFakeHost({
      restore_institution: () => {
        throw 'Le projet envoyé est invalide.';
      },
      get_institution: shownProject,
    });
    const before = { institution: named('B'), past: [named('A')], future: [named('C')] };
    projectStore.setState(before);
    await store()[action]();
    expect(store()).toMatchObject(before);
    expect(toastMessages()).toEqual([`${prefix}Le projet envoyé est invalide.`]);
    expect(toastStore.getState().toasts[0].variant).toBe('error');
  });
});

describe('changes made by another caller', () => {
  const foreignText =
    "Le projet a été modifié par un autre programme : il est affiché tel qu'il est maintenant, et l'historique d'annulation repart de zéro.";

  test('the backend\'s newer project is shown and the undo history starts afresh', async () => {
    installFakeHost({ get_institution: () => named('Autre appelant') });
    projectStore.setState({ institution: named('B'), past: [named('A')], future: [named('C')] });
    expect(await store().followBackend()).toBe(true);
    expect(store()).toMatchObject({ past: [], future: [] });
    expect(store().institution?.name).toBe('Autre appelant');
    expect(toastMessages()).toEqual([foreignText]);
  });

  test('the page\'s own change, already shown, changes nothing', async () => {
    installFakeHost({ get_institution: () => named('B') });
    projectStore.setState({ institution: named('B'), past: [named('A')] });
    expect(await store().followBackend()).toBe(false);
    expect(names(store().past)).toEqual(['A']);
    expect(toastMessages()).toEqual([]);
  });

  test.each(['undo' as const, 'redo' as const])(
    '%s never sends an older project over another caller\'s change',
    async (action) => {
      const host = installFakeHost({ get_institution: () => named('Autre appelant'), restore_institution: echoRestore });
      projectStore.setState({ institution: named('B'), past: [named('A')], future: [named('C')] });
      await store()[action]();
      expect(host.commands()).toEqual(['get_institution']);
      expect(store().institution?.name).toBe('Autre appelant');
      expect(store()).toMatchObject({ past: [], future: [] });
    },
  );
});

describe('autosave', () => {
  test('a burst of changes is saved once, 1200 ms after the last', () => {
    const host = installFakeHost({ persist_current_session: () => null });
    const persists = () => host.commands().filter((name) => name === 'persist_current_session').length;
    for (const name of ['A', 'B', 'C']) {
      store().setInstitution(named(name));
      vi.advanceTimersByTime(500);
    }
    expect(persists()).toBe(0);
    vi.advanceTimersByTime(699);
    expect(persists()).toBe(0);
    vi.advanceTimersByTime(1);
    expect(persists()).toBe(1);
    vi.advanceTimersByTime(10_000);
    expect(persists()).toBe(1);
  });

  test('undo and redo are saved too', async () => {
    const host = installFakeHost({
      restore_institution: echoRestore,
      persist_current_session: () => null,
      get_institution: shownProject,
    });
    projectStore.setState({ institution: named('B'), past: [named('A')] });
    await store().undo();
    await vi.advanceTimersByTimeAsync(1200);
    expect(host.commands()).toEqual(['get_institution', 'restore_institution', 'persist_current_session']);
  });

  test('a failed save asks the user to check the disk, and the next change tries again', async () => {
    const host = installFakeHost({
      persist_current_session: () => {
        throw "Impossible d'écrire le fichier de session.";
      },
    });
    store().setInstitution(named('A'));
    await vi.advanceTimersByTimeAsync(1200);
    expect(toastMessages()).toEqual([
      "Échec de la sauvegarde automatique — vérifiez l'espace disque disponible.",
    ]);
    host.answer({ persist_current_session: () => null });
    store().setInstitution(named('B'));
    await vi.advanceTimersByTimeAsync(1200);
    expect(host.commands()).toEqual(['persist_current_session', 'persist_current_session']);
    expect(toastMessages()).toHaveLength(1);
  });

  test('closing the window writes a pending save at once, and only once', async () => {
    const host = installFakeHost({ persist_current_session: () => null });
    await flushPendingAutosave();
    expect(host.sent).toEqual([]);
    store().setInstitution(named('A'));
    await flushPendingAutosave();
    expect(host.commands()).toEqual(['persist_current_session']);
    vi.advanceTimersByTime(5000);
    expect(host.commands()).toEqual(['persist_current_session']);
  });
});
