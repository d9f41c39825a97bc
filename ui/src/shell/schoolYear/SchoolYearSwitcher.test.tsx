import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { installFakeHost, makeProject } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { SchoolYearSwitcher } from './SchoolYearSwitcher';
import { yearEntries } from './schoolYears';
import { answerQuestions } from '../../lib/answerQuestions';

const inYear = (school_year: string): Institution => {
  const project = makeProject();
  return { ...project, info: { ...project.info, school_year } };
};

/** The backend opens the year asked for. */
const switchTo = (args: Record<string, unknown>) => inYear(args.year as string);

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

async function showSwitcher(currentYear: string, stored: string[], answers = {}) {
  const host = installFakeHost({
    list_school_years: () => stored,
    stored_year_conflict: () => null,
    switch_school_year: switchTo,
    persist_current_session: () => null,
    ...answers,
  });
  projectStore.setState({ institution: inYear(currentYear), loading: false });
  render(<SchoolYearSwitcher />);
  await act(async () => {});
  return host;
}

const entries = () =>
  within(screen.getByRole('menu'))
    .getAllByRole('menuitem')
    .map((item) => item.textContent);

test.each([
  { name: 'nothing stored, no current year', stored: [], current: '', shown: [] },
  {
    name: 'the current year before its file exists',
    stored: ['2024-2025'],
    current: '2025-2026',
    shown: ['2024-2025', '2025-2026'],
  },
  {
    name: 'the current year only once',
    stored: ['2025-2026', '2024-2025'],
    current: '2025-2026',
    shown: ['2024-2025', '2025-2026'],
  },
  {
    name: 'a slash year beside its file name',
    stored: ['2025-2026'],
    current: '2025/2026',
    shown: ['2025-2026', '2025/2026'],
  },
])('year list: $name', ({ stored, current, shown }) => {
  expect(yearEntries(stored, current)).toEqual(shown);
});

describe('SchoolYearSwitcher', () => {
  test('opens a listed year, the undo history starting afresh there, and lists again when the year changes', async () => {
    const host = await showSwitcher('2026-2027', ['2025-2026']);
    const earlier = inYear('2026-2027');
    projectStore.setState({ past: [earlier], future: [earlier] });
    fireEvent.click(screen.getByRole('button', { name: /2026-2027/ }));
    expect(entries()).toEqual(['2025-2026', '2026-2027', 'Nouvelle année...']);
    await act(async () => fireEvent.click(screen.getByRole('menuitem', { name: '2025-2026' })));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(host.sent.find((call) => call.command === 'switch_school_year')?.args).toEqual({
      year: '2025-2026',
      carryOver: { classes: false, assignments: false },
      replaceStoredYear: false,
    });
    expect(screen.getByTestId('school-year').textContent).toBe('2025-2026');
    // Ctrl+Z would bring the other year's project back without switching: the history starts here.
    expect(projectStore.getState().past).toEqual([]);
    expect(projectStore.getState().future).toEqual([]);
    expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      "L'historique d'annulation repart de zéro : Ctrl+Z ne ramène pas le projet précédent.",
    ]);
    expect(host.commands().filter((name) => name === 'list_school_years')).toHaveLength(2);
  });

  test('with no year at all, the button says so and the list only offers a new year', async () => {
    await showSwitcher('', []);
    fireEvent.click(screen.getByRole('button', { name: /Année scolaire/ }));
    expect(entries()).toEqual(['Nouvelle année...']);
  });

  test('creates a year with what to carry over, and "Classes" unchecked takes the assignments with it', async () => {
    const host = await showSwitcher('2026-2027', []);
    fireEvent.click(screen.getByRole('button', { name: /2026-2027/ }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Nouvelle année...' }));
    const classes = screen.getByRole('checkbox', { name: /^Classes/ }) as HTMLInputElement;
    const assignments = screen.getByRole('checkbox', { name: /Attribution/ }) as HTMLInputElement;
    expect(assignments.disabled).toBe(true);
    expect(
      screen.getByText(/ Nécessite «\u00a0Classes\u00a0»\.$/, { normalizer: (text) => text }),
    ).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Créer' }));
    fireEvent.change(screen.getByLabelText('Année scolaire'), { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Créer' }));
    expect(host.commands()).not.toContain('switch_school_year');

    fireEvent.click(classes);
    fireEvent.click(assignments);
    fireEvent.click(classes);
    expect(assignments.checked).toBe(false);
    fireEvent.click(classes);
    fireEvent.change(screen.getByLabelText('Année scolaire'), { target: { value: ' 2027-2028 ' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Créer' })));
    expect(host.sent.find((call) => call.command === 'switch_school_year')?.args).toEqual({
      year: '2027-2028',
      carryOver: { classes: true, assignments: false },
      replaceStoredYear: false,
    });
    expect(screen.getByText('Année « 2027-2028 » créée.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Fermer' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Continuer' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('school-year').textContent).toBe('2027-2028');
  });

  test.each([
    { name: 'declined: nothing is switched', accept: false, switched: null },
    { name: 'accepted: the stored year is replaced', accept: true, switched: true },
  ])(
    'a stored year of another school is replaced only when confirmed, $name',
    async ({ accept, switched }) => {
      const conflict = { year: '2026-2027', stored_name: 'Lycée de Mbour', held_name: 'CEM de Kaolack' };
      const host = await showSwitcher('2026-2027', ['2025-2026'], { stored_year_conflict: () => conflict });
      const questions: string[] = [];
      answerQuestions().mockImplementation((message) => {
        questions.push(String(message));
        return accept;
      });
      fireEvent.click(screen.getByRole('button', { name: /2026-2027/ }));
      await act(async () => fireEvent.click(screen.getByRole('menuitem', { name: '2025-2026' })));
      expect(questions).toEqual([
        "L'année scolaire « 2026-2027 » enregistrée contient un autre établissement, « Lycée de Mbour ». " +
          "Changer d'année la remplacera par le projet ouvert, « CEM de Kaolack », et « Lycée de Mbour » " +
          "sera perdu. Pour garder les deux, annulez puis changez d'abord l'année scolaire du projet " +
          "ouvert (Paramètres). Remplacer l'année enregistrée ?",
      ]);
      const sent = host.sent.find((call) => call.command === 'switch_school_year');
      expect(sent?.args.replaceStoredYear ?? null).toBe(switched);
      expect(screen.getByTestId('school-year').textContent).toBe(accept ? '2025-2026' : '2026-2027');
      vi.restoreAllMocks();
    },
  );

  test('a refused creation says why and keeps the dialog open with its entries', async () => {
    await showSwitcher('2026-2027', [], {
      switch_school_year: () => {
        throw "Impossible d'écrire le dossier des années.";
      },
    });
    fireEvent.click(screen.getByRole('button', { name: /2026-2027/ }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Nouvelle année...' }));
    fireEvent.change(screen.getByLabelText('Année scolaire'), { target: { value: '2027-2028' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Créer' })));
    expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      "Échec de la création : Impossible d'écrire le dossier des années.",
    ]);
    expect((screen.getByLabelText('Année scolaire') as HTMLInputElement).value).toBe('2027-2028');
    expect(screen.getByRole('button', { name: 'Fermer' })).toBeTruthy();
  });
});
