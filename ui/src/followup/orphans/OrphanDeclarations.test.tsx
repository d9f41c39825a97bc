import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { installFakeHost } from '../../lib/fakeHost';
import { followUpSchool } from '../../lib/followUp/followUpFixture';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { OrphanDeclarationsBanner } from './OrphanDeclarationsBanner';
import { answerQuestions } from '../../lib/answerQuestions';

// The fixture's maths block 0 moved from Monday to Tuesday: its two declarations of Mondays meet
// no session any more, beside the one whose course was deleted.
const school = followUpSchool();
const regenerated: Institution = {
  ...school,
  last_generation: school.last_generation && {
    ...school.last_generation,
    placements: school.last_generation.placements.map((placement) =>
      placement.activity_id === 'a-maths' && placement.block_index === 0
        ? { ...placement, start: { day: 1, period: 0 } }
        : placement,
    ),
  },
};

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  vi.restoreAllMocks();
  await flushPendingAutosave();
});

function show(project: Institution) {
  const host = installFakeHost({
    persist_current_session: () => null,
    delete_attendance_exception: (args) => ({
      ...project,
      attendance_exceptions: project.attendance_exceptions.filter((exception) => exception.id !== args.id),
    }),
  });
  projectStore.setState({ institution: project, loading: false });
  const view = render(<OrphanDeclarationsBanner project={project} />);
  return { host, view };
}

test('says how many declarations meet no session, lists them newest first and deletes one', async () => {
  const { host } = show(regenerated);
  expect(
    screen.getByRole('region', { name: 'Déclarations sans séance' }).firstElementChild?.textContent,
  ).toBe("3 déclaration(s) ne correspondent plus à une séance de l'emploi du temps");
  fireEvent.click(screen.getByRole('button', { name: 'Voir la liste' }));
  const dialog = screen.getByRole('dialog', { name: 'Déclarations sans séance' });
  const lines = within(dialog)
    .getAllByRole('listitem')
    .map((item) => item.textContent);
  expect(lines).toEqual([
    expect.stringContaining('16/09/2024 — Mathématiques'),
    expect.stringContaining('09/09/2024 — Mathématiques'),
    expect.stringContaining('02/09/2024 — ?'),
  ]);
  expect(lines[0]).toContain('En attente');
  await act(async () => {
    fireEvent.click(within(dialog).getAllByRole('button', { name: 'Supprimer cette déclaration' })[2]);
  });
  expect(host.sent.filter((call) => call.command === 'delete_attendance_exception')).toEqual([
    { command: 'delete_attendance_exception', args: { id: 'x-deleted' } },
  ]);
  expect(projectStore.getState().past).toHaveLength(1);
});

test('deleting them all asks first, naming how many, and is one undo step', async () => {
  const { host } = show(regenerated);
  fireEvent.click(screen.getByRole('button', { name: 'Voir la liste' }));
  const confirm = answerQuestions().mockReturnValueOnce(false).mockReturnValueOnce(true);
  const deleteAll = screen.getByRole('button', { name: 'Tout supprimer (3)' });
  await act(async () => fireEvent.click(deleteAll));
  expect(host.commands()).not.toContain('delete_attendance_exception');
  await act(async () => fireEvent.click(deleteAll));
  expect(confirm.mock.calls.map(([message]) => message)).toEqual([
    'Supprimer les 3 déclaration(s) qui ne correspondent plus à une séance ?',
    'Supprimer les 3 déclaration(s) qui ne correspondent plus à une séance ?',
  ]);
  expect(
    host.sent.filter((call) => call.command === 'delete_attendance_exception').map((call) => call.args.id),
  ).toEqual(['x-maths-0909', 'x-maths-0916', 'x-deleted']);
  expect(projectStore.getState().past).toHaveLength(1);
});

test('nothing is shown while every declaration meets a session', () => {
  show({
    ...school,
    attendance_exceptions: school.attendance_exceptions.filter((x) => x.id !== 'x-deleted'),
  });
  expect(screen.queryByRole('region', { name: 'Déclarations sans séance' })).toBeNull();
});
