import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { course, generation, placed, smallSchool } from '../testSchool';
import { TimetablePage } from '../TimetablePage';
import { answerQuestions } from '../../lib/answerQuestions';

const result = (score: number) => ({ ...generation([placed('maths', 0, score === 100 ? 0 : 1, 0)]), score });
const school = smallSchool({
  activities: [course('maths')],
  last_generation: result(100),
  generation_history: [
    { id: 'old', generated_at: 1_780_000_000, result: result(50) },
    { id: 'new', generated_at: 1_780_003_600, result: result(100) },
  ],
});

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  vi.restoreAllMocks();
  await flushPendingAutosave();
});

const toasts = () => toastStore.getState().toasts.map((toast) => toast.message);

function showPage(
  answers: Record<string, (args: Record<string, unknown>) => unknown>,
  operations: Record<string, (args: Record<string, unknown>) => unknown> = {},
) {
  const host = installFakeHost({ persist_current_session: () => null, ...answers }, operations);
  projectStore.setState({ institution: school, loading: false });
  render(<TimetablePage />);
  return host;
}

test('restoring a version asks first, goes through the store as a generation, and can fail', async () => {
  const restored = { ...school, last_generation: result(50) };
  let fail = false;
  const host = showPage({
    restore_generation: () => {
      if (fail) throw 'version introuvable';
      return restored;
    },
  });
  const confirm = answerQuestions().mockReturnValue(false);
  fireEvent.click(screen.getByRole('button', { name: 'Versions précédentes' }));
  const dialog = screen.getByRole('dialog', { name: 'Versions précédentes' });
  const entries = within(dialog).getAllByRole('listitem');
  expect(entries.map((entry) => entry.dataset.history)).toEqual(['new', 'old']);
  expect(within(entries[0]).getByText('Version actuelle')).toBeTruthy();
  fireEvent.click(within(entries[1]).getByRole('button', { name: 'Restaurer' }));
  expect(confirm).toHaveBeenCalledWith(
    "Restaurer cette version de l'emploi du temps ? La version actuelle reste disponible dans l'historique.",
  );
  expect(host.commands()).toEqual([]);

  confirm.mockReturnValue(true);
  fireEvent.click(within(entries[1]).getByRole('button', { name: 'Restaurer' }));
  await act(async () => {});
  expect(host.sent[0]).toEqual({ command: 'restore_generation', args: { historyId: 'old' } });
  expect(projectStore.getState()).toMatchObject({ institution: restored, scheduleStale: false });
  expect(toasts()).toEqual(['Version restaurée.']);
  expect(screen.queryByRole('dialog', { name: 'Versions précédentes' })).toBeNull();

  // The newest is no longer the one shown: it can be restored again.
  fail = true;
  fireEvent.click(screen.getByRole('button', { name: 'Versions précédentes' }));
  const reopened = within(screen.getByRole('dialog', { name: 'Versions précédentes' })).getAllByRole(
    'listitem',
  );
  expect(within(reopened[1]).getByText('Version actuelle')).toBeTruthy();
  fireEvent.click(within(reopened[0]).getByRole('button', { name: 'Restaurer' }));
  await act(async () => {});
  expect(toasts()).toEqual(['Version restaurée.', 'Échec de la restauration : version introuvable']);
});

test('a changed project shows "Données modifiées"; the status badge opens the problems centre', async () => {
  // The backend lists the run's alerts among the issues, as the badge counts them.
  const alert = (message: string) => ({
    severity: 'warning',
    category: 'Génération',
    message,
    hint: 'Alerte relevée par la dernière génération.',
    refs: [],
    slot: null,
    actions: [],
  });
  const host = showPage({ list_issues: () => [alert('a'), alert('b')] });
  expect(screen.queryByText('Données modifiées')).toBeNull();
  act(() =>
    projectStore
      .getState()
      .setInstitution({ ...school, last_generation: { ...result(100), diagnostics: ['a', 'b'] } }),
  );
  // Nothing is unplaced, so no « Compléter » button: the hint does not send the user to it.
  expect(screen.getByText('Données modifiées').getAttribute('title')).toBe(
    'Des enseignants, salles, classes ou activités ont changé depuis cette génération : les statistiques peuvent ne plus être à jour. Régénérez pour les remettre à jour.',
  );
  const badge = screen.getByTestId('status-badge');
  expect(badge.textContent).toBe(' 100 % placé · 2 alertes');
  fireEvent.click(badge);
  await act(async () => {});
  expect(host.commands()).toContain('list_issues');
  const centre = within(screen.getByRole('dialog', { name: 'Centre des problèmes' }));
  expect(centre.getByText('a')).toBeTruthy();
  expect(centre.getByText('b')).toBeTruthy();

  act(() =>
    projectStore.getState().setInstitution({
      ...school,
      last_generation: { ...result(90), unplaced_activity_ids: ['maths'] },
    }),
  );
  expect(screen.getByText('Données modifiées').getAttribute('title')).toContain(
    'Utilisez « Compléter » ou régénérez.',
  );
});

test('the overview follows the search, and a failed download is reported', async () => {
  showPage(
    {},
    {
      'dialog.save': () => {
        throw 'dialogue indisponible';
      },
    },
  );
  fireEvent.change(screen.getByPlaceholderText('Rechercher...'), { target: { value: '6a' } });
  fireEvent.click(screen.getByRole('button', { name: /Aperçu global/ }));
  const overview = screen.getByRole('dialog', { name: 'Aperçu global — Classes / groupes' });
  expect(within(overview).getByText('2 emploi(s) du temps — résultat de recherche')).toBeTruthy();
  expect(within(overview).getByTitle('Aperçu global des emplois du temps').getAttribute('sandbox')).toBe(
    'allow-same-origin allow-modals',
  );
  fireEvent.click(within(overview).getByRole('button', { name: /Télécharger en PDF/ }));
  await act(async () => {});
  expect(toasts()).toEqual(["Échec de l'export PDF : dialogue indisponible"]);
});

test('the statistics ignore the search and show an empty table plainly', () => {
  showPage({});
  fireEvent.click(screen.getByRole('button', { name: 'Salles' }));
  fireEvent.change(screen.getByPlaceholderText('Rechercher...'), { target: { value: 'Salle 1' } });
  fireEvent.click(screen.getByRole('button', { name: /Statistiques/ }));
  const dialog = screen.getByRole('dialog', { name: "Statistiques de l'emploi du temps — Salles" });
  expect(within(within(dialog).getByRole('table', { name: 'Synthèse' })).getAllByRole('row')).toHaveLength(3);
  expect(within(dialog).getByText('Rien à afficher pour cette vue.')).toBeTruthy();
});
