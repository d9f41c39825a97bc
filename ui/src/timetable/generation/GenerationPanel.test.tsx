import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { Issue } from '../../lib/commandAnswers';
import type { GenerationResult, Institution } from '../../lib/documentTypes';
import { installFakeHost } from '../../lib/fakeHost';
import { todayDate } from '../../lib/followUp/civilDate';
import { exception } from '../../lib/followUp/followUpFixture';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { course, generation, placed, smallSchool } from '../testSchool';
import { TimetablePage } from '../TimetablePage';
import { answerQuestions } from '../../lib/answerQuestions';

/** An answer the test gives when it chooses. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

const issue = (severity: Issue['severity'], message: string, extra: Partial<Issue> = {}): Issue => ({
  severity,
  category: 'Classes',
  message,
  hint: 'Corrigez les données.',
  refs: [],
  slot: null,
  actions: [],
  ...extra,
});

const before = smallSchool({
  activities: [course('maths'), course('fr', { subject_id: 'fr', teacher_ids: ['ndiaye'] })],
});
const generated = (extra: Partial<GenerationResult> = {}): Institution => ({
  ...before,
  last_generation: { ...generation([placed('maths', 0, 0, 0)]), ...extra },
  generation_history: [],
});

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

/** The page on `before`; `run` answers generate_timetable when the test resolves it. */
function showPage(answers: Record<string, (args: Record<string, unknown>) => unknown> = {}, start = before) {
  const host = installFakeHost({
    persist_current_session: () => null,
    restore_institution: (args) => args.institution,
    precheck_generation: () => [],
    ...answers,
  });
  projectStore.setState({ institution: start, loading: false });
  render(<TimetablePage />);
  return host;
}

/** The commands sent, without the autosave that a slow test may see fire. */
const commandsOf = (host: ReturnType<typeof installFakeHost>) =>
  host.commands().filter((command) => command !== 'persist_current_session');
const toasts = () => toastStore.getState().toasts.map((toast) => toast.message);
const settle = () => act(async () => {});
/** Lets the frame that applies progress events pass. */
const nextFrame = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => done())));
const figure = () => screen.getByTestId('progress-figure').textContent;

describe('the pre-check', () => {
  test('warnings and infos are not shown: the mode starts at once', async () => {
    const host = showPage({
      precheck_generation: () => [issue('warning', 'Attention'), issue('info', 'Pour info')],
      generate_timetable: () => generated().last_generation,
      get_institution: () => generated(),
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    // The result panel then asks for the new timetable's fault counts.
    expect(commandsOf(host)).toEqual([
      'precheck_generation',
      'generate_timetable',
      'get_institution',
      'count_timetable_faults',
    ]);
    expect(host.sent[1].args).toEqual({ maxIterations: 200 });
    expect(screen.queryByRole('dialog', { name: 'Diagnostic avant génération' })).toBeNull();
    // The panel opens as the page behind is redrawn: no blur there, its cost would double the wait.
    const layer = screen.getByRole('dialog', { name: 'Emploi du temps généré' }).parentElement!;
    expect(layer.classList.contains('backdrop-blur-sm')).toBe(false);
  });

  test('a critical finding holds the run; "Fermer" runs nothing, the start button runs without a second check', async () => {
    const host = showPage({
      precheck_generation: () => [issue('critical', 'Classe sans salle'), issue('warning', 'Attention')],
      generate_timetable: () => generated().last_generation,
      get_institution: () => generated(),
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    let list = screen.getByRole('dialog', { name: 'Diagnostic avant génération' });
    expect(list.textContent).toContain(
      "Des points bloquants empêchent d'atteindre 100 % : corrigez-les d'abord si possible.",
    );
    expect(list.textContent).toContain('Attention');
    const closeButtons = within(list).getAllByRole('button', { name: 'Fermer' });
    fireEvent.click(closeButtons[closeButtons.length - 1]);
    expect(screen.queryByRole('dialog', { name: 'Diagnostic avant génération' })).toBeNull();
    expect(commandsOf(host)).toEqual(['precheck_generation']);

    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    list = screen.getByRole('dialog', { name: 'Diagnostic avant génération' });
    fireEvent.click(within(list).getByRole('button', { name: 'Générer quand même' }));
    await settle();
    expect(commandsOf(host)).toEqual([
      'precheck_generation',
      'precheck_generation',
      'generate_timetable',
      'get_institution',
      'count_timetable_faults',
    ]);
  });

  test('a failed pre-check is reported, then the run goes on', async () => {
    const host = showPage({
      precheck_generation: () => {
        throw 'base illisible';
      },
      generate_timetable: () => generated().last_generation,
      get_institution: () => generated(),
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    expect(toasts()).toEqual(['Diagnostic impossible : base illisible']);
    // The result panel then asks for the new timetable's fault counts.
    expect(commandsOf(host)).toEqual([
      'precheck_generation',
      'generate_timetable',
      'get_institution',
      'count_timetable_faults',
    ]);
  });
});

describe('a run', () => {
  test('events feed the dialog while the command runs; the late last event changes nothing; undo and redo', async () => {
    const answer = deferred<GenerationResult>();
    const after = generated({
      score: 50,
      unplaced_activity_ids: ['fr'],
      unplaced_explanations: ['Aucun créneau libre pour Moussa Ndiaye.'],
    });
    const reload = deferred<Institution>();
    const host = showPage({
      generate_timetable: () => answer.promise,
      get_institution: () => reload.promise,
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    // Subscribed before the command went out.
    expect(host.log.indexOf('listen generation-progress')).toBeLessThan(
      host.log.indexOf('generate_timetable'),
    );
    expect(projectStore.getState().generating).toBe(true);
    const dialog = screen.getByRole('dialog', { name: 'Génération en cours' });
    // Redrawn all run long, and replaced by the result panel: a blur behind it would be redrawn too.
    expect(dialog.parentElement!.classList.contains('backdrop-blur-sm')).toBe(false);
    expect(figure()).toBe('0 / …');
    expect(within(dialog).getByText('Préparation des règles').closest('li')?.dataset.state).toBe('active');

    // Hundreds of events in one frame: the last one shows.
    act(() => {
      for (let k = 1; k <= 300; k++)
        host.deliver('generation-progress', {
          current: k % 200,
          total: 200,
          deep: false,
          step: 0,
          placed: null,
          placed_total: null,
        });
    });
    await nextFrame();
    expect(figure()).toBe('100 / 200');
    act(() =>
      host.deliver('generation-progress', {
        current: 12,
        total: 60,
        deep: true,
        step: 1,
        placed: null,
        placed_total: null,
      }),
    );
    await nextFrame();
    expect(figure()).toBe('Recherche approfondie des cours restants (si nécessaire)…');
    expect(
      within(dialog).getByText('Recherche approfondie des cours restants (si nécessaire) (12 s / 60 s)'),
    ).toBeTruthy();

    // The answer comes first; the last event, on its own road, after it, while the project reloads.
    await act(async () => answer.resolve(after.last_generation!));
    act(() =>
      host.deliver('generation-progress', {
        current: 60,
        total: 60,
        deep: true,
        step: 1,
        placed: null,
        placed_total: null,
      }),
    );
    await nextFrame();
    expect(
      within(dialog).getByText('Recherche approfondie des cours restants (si nécessaire) (12 s / 60 s)'),
    ).toBeTruthy();
    await act(async () => reload.resolve(after));
    expect(host.listening('generation-progress')).toBe(0);
    expect(projectStore.getState().generating).toBe(false);
    const panel = screen.getByRole('dialog', { name: 'Emploi du temps généré' });
    expect(within(panel).getByTestId('result-percent').textContent).toBe('50%');
    expect(panel.textContent).toContain('Non placée : Français — 6A (Moussa Ndiaye)');
    expect(panel.textContent).toContain('Aucun créneau libre pour Moussa Ndiaye.');
    expect(screen.getByTestId('status-badge').textContent).toContain('1 non placée');

    await act(() => projectStore.getState().undo());
    expect(projectStore.getState().institution).toEqual(before);
    await act(() => projectStore.getState().redo());
    expect(projectStore.getState().institution).toEqual(after);
  });

  test('a failed run leaves the project, opens no result and says why', async () => {
    showPage({
      generate_timetable: () => {
        throw 'plus de mémoire';
      },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    expect(toasts()).toEqual(['Échec de la génération : plus de mémoire']);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(projectStore.getState()).toMatchObject({ institution: before, generating: false, past: [] });
  });

  test('cancel asks the backend and waits for the run to end; a cancelled run shows its banner', async () => {
    const answer = deferred<GenerationResult>();
    const cancelled = generated({ cancelled: true, quality_breakdown: null });
    const host = showPage({
      generate_timetable: () => answer.promise,
      cancel_generation: () => null,
      get_institution: () => cancelled,
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Arrêter et garder le meilleur résultat' }));
    await settle();
    expect(commandsOf(host)).toContain('cancel_generation');
    expect((screen.getByRole('button', { name: 'Arrêt en cours…' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    await act(async () => answer.resolve(cancelled.last_generation!));
    await settle();
    expect(screen.getByRole('dialog', { name: 'Emploi du temps généré' }).textContent).toContain(
      'Génération annulée',
    );
  });

  test('a run cancelled before any attempt on a school never generated goes back to idle', async () => {
    showPage({
      generate_timetable: () => ({ ...generation([]), cancelled: true }),
      get_institution: () => before,
    });
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(projectStore.getState().generating).toBe(false);
  });

  test('a completion keeps its first step until an event, then the second', async () => {
    const answer = deferred<GenerationResult>();
    const start = generated({ unplaced_activity_ids: ['fr'], score: 50 });
    const host = showPage(
      { complete_timetable: () => answer.promise, get_institution: () => generated() },
      start,
    );
    fireEvent.click(screen.getByRole('button', { name: /Compléter/ }));
    await settle();
    const dialog = screen.getByRole('dialog', { name: 'Complément en cours' });
    expect(within(dialog).getByText("Reprise de l'emploi du temps actuel").closest('li')?.dataset.state).toBe(
      'active',
    );
    act(() =>
      host.deliver('generation-progress', {
        current: 1,
        total: 60,
        deep: true,
        step: 1,
        placed: null,
        placed_total: null,
      }),
    );
    await nextFrame();
    expect(within(dialog).getByText('Placement des cours manquants').closest('li')?.dataset.state).toBe(
      'active',
    );
    await act(async () => answer.resolve(generated().last_generation!));
    expect(host.sent.find((call) => call.command === 'complete_timetable')?.args).toEqual({});
  });
});

describe('what the school entered is not lost silently', () => {
  afterEach(() => vi.restoreAllMocks());

  /** Two declarations of this school year on the placed maths session (Monday), one made today. */
  const declared = (): Institution => {
    const today = todayDate();
    const absent = (id: string, date: string) =>
      exception(id, 'maths', 0, date, { reason: 'Strike', validated: id === 'x1' });
    const monday = (weeksBack: number) => {
      const date = new Date();
      date.setDate(date.getDate() - ((date.getDay() + 6) % 7) - 7 * weeksBack);
      return todayDate(date);
    };
    return {
      ...generated(),
      calendar: { year_start_date: monday(4), year_end_date: null, non_teaching_periods: [] },
      // A generation applies from today: what was declared ahead, for the coming Mondays, may be left.
      attendance_exceptions: [absent('x1', monday(-1)), absent('x2', monday(-2)), absent('x3', today)],
    };
  };

  test.each([
    { name: 'declined: nothing runs', accept: false, sent: [] },
    {
      name: 'accepted: the run goes on',
      accept: true,
      // The result panel then asks for the new timetable's fault counts.
      sent: ['precheck_generation', 'generate_timetable', 'get_institution', 'count_timetable_faults'],
    },
  ])('"Générer" first names the declarations it may leave behind, $name', async ({ accept, sent }) => {
    const questions: string[] = [];
    answerQuestions().mockImplementation((message) => {
      questions.push(String(message));
      return accept;
    });
    const host = showPage(
      { generate_timetable: () => generated().last_generation, get_institution: () => declared() },
      declared(),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    expect(questions).toHaveLength(1);
    expect(questions[0]).toMatch(
      /^Jusqu'à [23] déclaration\(s\) du suivi .* ne correspondront plus à une séance de l'emploi du temps : cette génération peut déplacer leurs séances\. Continuer \?$/,
    );
    expect(commandsOf(host)).toEqual(sent);
  });

  test('a result placing fewer sessions says so with both counts, and the previous timetable is kept in one click', async () => {
    const previous = generated({ placements: [placed('maths', 0, 0, 0), placed('fr', 0, 1, 0)] });
    const worse = generated({
      placements: [placed('maths', 0, 1, 1)],
      unplaced_activity_ids: ['fr'],
      score: 50,
      cancelled: true,
      quality_breakdown: null,
    });
    const afterRun = {
      ...worse,
      generation_history: [{ id: 'h1', generated_at: 1, result: worse.last_generation! }],
    };
    const host = showPage(
      { generate_timetable: () => worse.last_generation, get_institution: () => afterRun },
      previous,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    const panel = screen.getByRole('dialog', { name: 'Emploi du temps généré' });
    expect(panel.textContent).toContain('Génération annulée');
    expect(panel.textContent).toContain(
      "Ce résultat place 1 séances, contre 2 dans l'emploi du temps précédent. Il reste disponible dans les versions précédentes.",
    );
    fireEvent.click(within(panel).getByRole('button', { name: "Garder l'emploi du temps précédent" }));
    await settle();
    const kept = host.sent.find((call) => call.command === 'restore_institution')?.args
      .institution as Institution;
    expect(kept.last_generation).toEqual(previous.last_generation);
    expect(kept.generation_history).toEqual(afterRun.generation_history);
    expect(projectStore.getState().institution?.last_generation).toEqual(previous.last_generation);
    expect(screen.queryByRole('dialog', { name: 'Emploi du temps généré' })).toBeNull();
    expect(toasts()).toEqual(["L'emploi du temps précédent est conservé."]);
    expect(projectStore.getState().past.at(-1)?.last_generation).toEqual(worse.last_generation);
  });
});

describe('a stopped run worse than the timetable in place', () => {
  const previous = generated({ placements: [placed('maths', 0, 0, 0)], soft_violations: 106 });
  const stopped = { ...generation([placed('maths', 0, 1, 1)]), soft_violations: 119, cancelled: true, quality_breakdown: null };
  // The backend kept the previous timetable current and the stopped run in the history only.
  const afterRun = {
    ...previous,
    generation_history: [
      { id: 'h1', generated_at: 1, result: previous.last_generation! },
      { id: 'h2', generated_at: 2, result: stopped },
    ],
  };

  test.each([
    { choice: "Garder l'emploi du temps précédent", sent: [] as string[] },
    { choice: 'Prendre le nouveau', sent: ['restore_generation'] },
  ])('is offered beside the previous one: $choice', async ({ choice, sent }) => {
    const host = showPage(
      {
        generate_timetable: () => stopped,
        get_institution: () => afterRun,
        restore_generation: () => ({ ...afterRun, last_generation: stopped }),
      },
      previous,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Générer' }));
    await settle();
    const panel = screen.getByRole('dialog', { name: 'Emploi du temps généré' });
    expect(panel.textContent).toContain(
      "Génération arrêtée avant la fin : ce résultat place 1 séances avec 119 violation(s) de contrainte souple, contre 1 séances et 106 dans l'emploi du temps en place. L'emploi du temps précédent reste en place ; le nouveau est gardé dans les versions précédentes.",
    );
    expect(within(panel).queryByRole('button', { name: "Voir l'emploi du temps" })).toBeNull();
    expect(projectStore.getState().institution?.last_generation).toEqual(previous.last_generation);
    const sentBefore = host.sent.length;
    fireEvent.click(within(panel).getByRole('button', { name: choice }));
    await settle();
    const after = host.sent.slice(sentBefore).filter((call) => call.command !== 'persist_current_session' && call.command !== 'count_timetable_faults');
    expect(after.map((call) => call.command)).toEqual(sent);
    if (sent.length > 0) expect(after[0].args).toEqual({ historyId: 'h2' });
    expect(projectStore.getState().institution?.last_generation).toEqual(
      sent.length > 0 ? stopped : previous.last_generation,
    );
    expect(screen.queryByRole('dialog', { name: 'Emploi du temps généré' })).toBeNull();
  });
});

test('the exact dialog sends its time and choice, and keeps them', async () => {
  const host = showPage(
    { generate_exact: () => generated().last_generation, get_institution: () => generated() },
    generated(),
  );
  fireEvent.click(screen.getByRole('button', { name: 'Autres façons de générer' }));
  fireEvent.keyDown(window, { key: 'Escape' });
  expect(screen.queryByRole('menu')).toBeNull();
  fireEvent.click(screen.getByRole('button', { name: 'Autres façons de générer' }));
  fireEvent.click(screen.getByRole('menuitem', { name: /Résolution exacte/ }));
  const dialog = screen.getByRole('dialog', { name: 'Résolution exacte' });
  fireEvent.click(within(dialog).getByRole('button', { name: '5 min' }));
  fireEvent.click(within(dialog).getByRole('checkbox'));
  fireEvent.click(within(dialog).getByRole('button', { name: 'Lancer' }));
  await settle();
  expect(host.sent.find((call) => call.command === 'generate_exact')?.args).toEqual({
    seconds: 300,
    minimalChange: true,
  });
});

test('from a pre-generation issue to the class timetable, highlighted, and back to the same list', async () => {
  const host = showPage({
    precheck_generation: () => [
      issue('critical', 'La classe 6A a trop de cours', {
        refs: [{ kind: 'class', id: '6a', label: '6A', block: null }],
        slot: { day: 1, period: 0, duration: 2 },
      }),
    ],
    check_slot_availability: () => [],
  });
  fireEvent.click(screen.getByRole('button', { name: 'Autres façons de générer' }));
  fireEvent.click(screen.getByRole('menuitem', { name: /^Générer/ }));
  await settle();
  const list = screen.getByRole('dialog', { name: 'Diagnostic avant génération' });
  fireEvent.click(within(list).getByRole('button', { name: "Voir dans l'emploi du temps" }));
  expect(screen.queryByRole('dialog', { name: 'Diagnostic avant génération' })).toBeNull();
  const grid = screen.getByRole('dialog', { name: '6A' });
  expect(within(grid).getByRole('img', { name: 'Créneau concerné par le problème' }).style.gridRow).toBe(
    '2 / 4',
  );
  fireEvent.click(within(grid).getByRole('button', { name: 'Fermer' }));
  const back = screen.getByRole('dialog', { name: 'Diagnostic avant génération' });
  expect(within(back).getByRole('button', { name: 'Générer quand même' })).toBeTruthy();
  expect(host.commands().filter((command) => command === 'precheck_generation')).toHaveLength(1);
});

test('from the problems centre to an activity editor and back to a fresh list', async () => {
  const host = installFakeHost({
    persist_current_session: () => null,
    list_issues: () => [
      issue('warning', 'Cours sans salle', {
        refs: [{ kind: 'activity', id: 'fr', label: 'Français 6A', block: null }],
      }),
    ],
  });
  projectStore.setState({ institution: generated(), loading: false });
  const Editor = ({
    open,
    activity,
    onClose,
  }: {
    open: boolean;
    activity?: { id: string } | null;
    onClose: () => void;
  }) =>
    open ? (
      <div role="dialog" aria-label="Modifier l'activité">
        {activity?.id}
        <button type="button" onClick={onClose}>
          Annuler
        </button>
      </div>
    ) : null;
  render(<TimetablePage ActivityEditor={Editor} />);
  fireEvent.click(screen.getByRole('button', { name: 'Autres façons de générer' }));
  fireEvent.click(screen.getByRole('menuitem', { name: /Diagnostic/ }));
  await settle();
  fireEvent.click(screen.getByTitle('Ouvrir ce cours'));
  expect(screen.queryByRole('dialog', { name: 'Centre des problèmes' })).toBeNull();
  const editor = screen.getByRole('dialog', { name: "Modifier l'activité" });
  expect(editor.textContent).toContain('fr');
  fireEvent.click(within(editor).getByRole('button', { name: 'Annuler' }));
  await settle();
  expect(screen.getByRole('dialog', { name: 'Centre des problèmes' }).textContent).toContain(
    'Cours sans salle',
  );
  expect(commandsOf(host)).toEqual(['list_issues', 'list_issues']);
});
