import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { Teacher } from '../lib/documentTypes';
import { installFakeHost, makeProject } from '../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../lib/projectStore';
import { toastStore } from '../lib/toastStore';
import { AppRoot } from './AppRoot';

const teacher = (name: string): Teacher => ({
  id: `t-${name}`,
  name,
  short_name: '',
  subject_ids: [],
  matricule: null,
  official_hours: null,
  assigned_class_ids: [],
});

const school = makeProject({ name: 'CEM Ousmane Sow', teachers: [teacher('Awa Diop')] });

beforeEach(() => {
  localStorage.clear();
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

function startWith(answers: Parameters<typeof installFakeHost>[0] = {}, operations = {}) {
  const host = installFakeHost(
    {
      load_current_session: () => school,
      list_school_years: () => [],
      persist_current_session: () => null,
      restore_institution: (args) => args.institution,
      // No other caller: the backend holds what the page shows.
      get_institution: () => projectStore.getState().institution,
      ...answers,
    },
    operations,
  );
  render(<AppRoot />);
  return host;
}

describe('start', () => {
  test('loads the saved session once, reports the interface ready and opens the dashboard', async () => {
    const host = startWith();
    expect(screen.getByText('Chargement...')).toBeTruthy();
    expect((await screen.findByTestId('project-name')).textContent).toBe('CEM Ousmane Sow');
    expect(screen.getByRole('heading', { name: 'Tableau de bord' })).toBeTruthy();
    expect(
      host.log.filter((entry) => entry === 'load_current_session' || entry === 'emit frontend-ready'),
    ).toEqual(['load_current_session', 'emit frontend-ready']);
  });

  test('a failed load replaces the whole shell with its text', async () => {
    startWith({
      load_current_session: () => {
        throw 'Fichier de session illisible.';
      },
    });
    expect((await screen.findByRole('alert')).textContent).toBe('Erreur : Fichier de session illisible.');
    expect(screen.queryByRole('navigation')).toBeNull();
  });
});

describe('shell', () => {
  test('the sidebar opens pages and stays collapsed after a restart', async () => {
    startWith();
    await screen.findByTestId('project-name');
    const nav = screen.getByRole('navigation', { name: 'Navigation principale' });
    fireEvent.click(within(nav).getByRole('button', { name: 'Salles' }));
    expect(screen.getByRole('heading', { name: 'Salles' })).toBeTruthy();
    expect(within(nav).getByRole('button', { name: 'Salles' }).getAttribute('aria-current')).toBe('page');

    fireEvent.click(screen.getByRole('button', { name: 'Réduire le menu' }));
    expect(localStorage.getItem('tmxapp-sidebar-collapsed')).toBe('1');
    cleanup();
    render(<AppRoot />);
    await screen.findByRole('button', { name: 'Déplier le menu' });
    expect(screen.getByRole('heading', { name: 'Tableau de bord' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Déplier le menu' }));
    expect(localStorage.getItem('tmxapp-sidebar-collapsed')).toBe('0');
  });

  test('in a narrow window the sidebar is a rail that unfolds over the page, the stored choice kept', async () => {
    localStorage.setItem('tmxapp-sidebar-collapsed', '0');
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('max-width'),
      addEventListener: () => {},
      removeEventListener: () => {},
    }));
    try {
      startWith();
      fireEvent.click(await screen.findByRole('button', { name: 'Déplier le menu' }));
      screen.getByRole('button', { name: 'Réduire le menu' });
      const nav = screen.getByRole('navigation', { name: 'Navigation principale' });
      fireEvent.click(within(nav).getByRole('button', { name: 'Salles' }));
      expect(screen.getByRole('heading', { name: 'Salles' })).toBeTruthy();
      // Choosing a page folds it back; Escape does too.
      screen.getByRole('button', { name: 'Déplier le menu' });
      fireEvent.click(screen.getByRole('button', { name: 'Déplier le menu' }));
      screen.getByRole('button', { name: 'Réduire le menu' });
      fireEvent.keyDown(window, { key: 'Escape' });
      screen.getByRole('button', { name: 'Déplier le menu' });
      expect(localStorage.getItem('tmxapp-sidebar-collapsed')).toBe('0');
    } finally {
      vi.unstubAllGlobals();
    }
  });

  test('Ctrl+Z undoes outside text fields only; Ctrl+Y and Ctrl+Shift+Z redo', async () => {
    const host = startWith();
    await screen.findByTestId('project-name');
    const undo = screen.getByRole('button', { name: 'Annuler (Ctrl+Z)' }) as HTMLButtonElement;
    expect(undo.disabled).toBe(true);
    act(() => projectStore.getState().setInstitution(makeProject({ name: 'CEM de Mbour' })));
    expect(undo.disabled).toBe(false);
    const restores = () => host.commands().filter((name) => name === 'restore_institution').length;

    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Rechercher' }), { key: 'z', ctrlKey: true });
    expect(restores()).toBe(0);
    fireEvent.keyDown(window, { key: 'Escape' });

    await act(async () => fireEvent.keyDown(window, { key: 'z', ctrlKey: true }));
    expect(screen.getByTestId('project-name').textContent).toBe('CEM Ousmane Sow');
    await act(async () => fireEvent.keyDown(window, { key: 'Z', metaKey: true, shiftKey: true }));
    expect(screen.getByTestId('project-name').textContent).toBe('CEM de Mbour');
    await act(async () => fireEvent.keyDown(window, { key: 'z', ctrlKey: true }));
    await act(async () => fireEvent.keyDown(window, { key: 'y', ctrlKey: true }));
    expect(screen.getByTestId('project-name').textContent).toBe('CEM de Mbour');
    expect(restores()).toBe(4);
  });

  test('F1 in the search field opens the help over it, and one Escape closes both', async () => {
    startWith({}, { 'app.version': () => '1.2.2' });
    await screen.findByTestId('project-name');
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    const field = screen.getByRole('textbox', { name: 'Rechercher' });
    fireEvent.change(field, { target: { value: 'awa' } });
    fireEvent.keyDown(field, { key: 'F1' });
    await screen.findByRole('dialog', { name: 'Aide VORNE' });
    expect((field as HTMLInputElement).value).toBe('awa');
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryAllByRole('dialog')).toEqual([]);
  });

  test('undo and redo wait for a running generation', async () => {
    startWith();
    await screen.findByTestId('project-name');
    act(() => {
      projectStore.getState().setInstitution(makeProject());
      projectStore.getState().setGenerating(true);
    });
    const buttons = screen.getAllByRole('button', {
      name: "Indisponible pendant la génération de l'emploi du temps",
    }) as HTMLButtonElement[];
    expect(buttons.map((button) => button.disabled)).toEqual([true, true]);
  });

  test('the search finds a record with Ctrl+K, hints on a blank query and says when nothing matches', async () => {
    startWith();
    await screen.findByTestId('project-name');
    fireEvent.click(screen.getByRole('button', { name: 'Rechercher (Ctrl+K)' }));
    const field = screen.getByRole('textbox', { name: 'Rechercher' });
    fireEvent.change(field, { target: { value: '   ' } });
    expect(screen.getByText('Commence à taper pour rechercher.')).toBeTruthy();
    fireEvent.change(field, { target: { value: 'Zola ' } });
    expect(screen.getByText('Aucun résultat pour « Zola  ».', { normalizer: (text) => text })).toBeTruthy();
    fireEvent.keyDown(field, { key: 'k', ctrlKey: true });
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.keyDown(window, { key: 'K', ctrlKey: true });
    expect((screen.getByRole('textbox', { name: 'Rechercher' }) as HTMLInputElement).value).toBe('');
    fireEvent.change(screen.getByRole('textbox', { name: 'Rechercher' }), { target: { value: 'awa' } });
    fireEvent.click(screen.getByRole('button', { name: /Awa Diop/ }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('heading', { name: 'Enseignants' })).toBeTruthy();
  });
});

describe('window buttons', () => {
  test('are not shown when no window answers (the page in a browser)', async () => {
    startWith();
    await screen.findByTestId('project-name');
    await act(async () => {});
    expect(screen.queryByRole('button', { name: 'Réduire' })).toBeNull();
  });

  test('follow the maximised state, and closing writes the pending autosave first', async () => {
    const host = startWith({}, { 'window.isMaximized': () => true, 'window.close': () => null });
    expect(await screen.findByRole('button', { name: 'Restaurer' })).toBeTruthy();
    act(() => projectStore.getState().setInstitution(makeProject({ name: 'CEM de Mbour' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Fermer' })));
    const tail = host.log.filter((entry) => entry === 'persist_current_session' || entry === 'window.close');
    expect(tail).toEqual(['persist_current_session', 'window.close']);
  });
});
