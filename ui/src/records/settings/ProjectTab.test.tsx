import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test } from 'vitest';

import type { BackupEntry } from '../../lib/commandAnswers';
import { answerQuestions } from '../../lib/answerQuestions';
import { installFakeHost, makeProject } from '../../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { IdentityCard } from './IdentityCard';
import { ProjectTab } from './ProjectTab';

const open = makeProject({ name: 'CEM Thiès', info: { ...makeProject().info, school_year: '2027-2028' } });
const rolling: BackupEntry = {
  filename: 'backup-1781427900.json',
  unix_secs: 1781427900,
  reason: '',
  school: 'CEM Thiès',
  school_year: '2026-2027',
};
const keptBefore: BackupEntry = {
  filename: 'backup-1781430000-avant-restauration.json',
  unix_secs: 1781430000,
  reason: 'Avant restauration',
  school: 'CEM Thiès',
  school_year: '2027-2028',
};
const restored = makeProject({
  name: 'CEM Thiès',
  info: { ...makeProject().info, school_year: '2026-2027' },
});

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  projectStore.setState({ institution: open, loading: false });
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

const settle = () => act(async () => {});

describe('replacing the open project', () => {
  test.each([
    { accept: false, sent: ['list_backups'] },
    { accept: true, sent: ['list_backups', 'restore_backup', 'list_backups'] },
  ])('a restore first asks, naming both projects; accepted: $accept', async ({ accept, sent }) => {
    const answer = answerQuestions().mockReturnValue(accept);
    let listed = [rolling];
    const host = installFakeHost({
      list_backups: () => listed,
      restore_backup: () => {
        listed = [keptBefore, rolling];
        return restored;
      },
      persist_current_session: () => null,
    });
    render(<ProjectTab />);
    await settle();
    const row = screen.getByText('« CEM Thiès », année 2026-2027').closest('li')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Restaurer' }));
    await settle();
    expect(answer).toHaveBeenCalledTimes(1);
    expect(answer.mock.calls[0][0]).toMatch(
      /^Remplacer le projet ouvert \(« CEM Thiès », année 2027-2028\) par le point de restauration du .+ \(« CEM Thiès », année 2026-2027\) \?/,
    );
    expect(host.commands().filter((command) => command !== 'persist_current_session')).toEqual(sent);
    expect(projectStore.getState().institution).toEqual(accept ? restored : open);
    if (accept) {
      // The project replaced is listed, with why it was kept.
      expect(screen.getByText('Avant restauration')).toBeTruthy();
      expect(screen.getByText('« CEM Thiès », année 2027-2028')).toBeTruthy();
    }
  });

  test('an open first asks, naming the file and what it holds', async () => {
    const answer = answerQuestions();
    const host = installFakeHost(
      {
        list_backups: () => [],
        read_text_file: () => JSON.stringify({ name: 'Lycée de Mbour', info: { school_year: '2026-2027' } }),
      },
      { 'dialog.open': () => '/home/secretariat/lycee.tmxapp.json' },
    );
    render(<ProjectTab />);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Ouvrir un projet' }));
    await settle();
    expect(answer.mock.calls.map(([message]) => message)).toEqual([
      'Remplacer le projet ouvert (« CEM Thiès », année 2027-2028) par le fichier « lycee.tmxapp.json » (« Lycée de Mbour », année 2026-2027) ?\n\n' +
        "Le projet ouvert sera d'abord gardé comme point de restauration « Avant ouverture », que vous pourrez restaurer depuis cette même liste.",
    ]);
    expect(host.commands()).not.toContain('load_project');
  });
});

test('the year field says its rule and keeps a year no file can be named after from being saved', async () => {
  const host = installFakeHost({ set_institution_info: () => open, persist_current_session: () => null });
  render(<IdentityCard />);
  const year = screen.getByLabelText('Année scolaire');
  fireEvent.change(year, { target: { value: '2'.repeat(283) } });
  expect(screen.getByRole('alert').textContent).toBe(
    'Année scolaire invalide : 232 caractères au plus (une lettre accentuée en compte deux), sans caractère nul, par exemple « 2026-2027 ».',
  );
  const save = screen.getByRole('button', { name: 'Enregistrer' }) as HTMLButtonElement;
  expect(save.disabled).toBe(true);
  fireEvent.change(year, { target: { value: '2026-2027' } });
  expect(screen.queryByRole('alert')).toBeNull();
  fireEvent.click(save);
  await settle();
  expect(host.commands()).toContain('set_institution_info');
});
