import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import type { AttendanceException, Institution } from '../lib/documentTypes';
import { installFakeHost } from '../lib/fakeHost';
import { followUpSchool } from '../lib/followUp/followUpFixture';
import { flushPendingAutosave, projectStore } from '../lib/projectStore';
import { toastStore } from '../lib/toastStore';
import { AttendancePage } from './AttendancePage';

function StoredPage() {
  const project = projectStore((s) => s.institution);
  return project && <AttendancePage project={project} />;
}

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
  // Only the clock's date is pinned: the day the today view opens on.
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2024, 8, 2, 10, 0));
});

afterEach(async () => {
  cleanup();
  vi.useRealTimers();
  await flushPendingAutosave();
});

async function show(project: Institution, answers = {}) {
  const host = installFakeHost({ persist_current_session: () => null, ...answers });
  projectStore.setState({ institution: project, loading: false });
  render(<StoredPage />);
  await act(async () => {});
  return host;
}

const card = (name: string) => screen.getByRole('article', { name });

test('without the year bounds the page asks for them and lists every teacher at 0 hours', async () => {
  const school = followUpSchool();
  await show({ ...school, calendar: { ...school.calendar, year_start_date: null } });
  expect(screen.getByText('Calendrier scolaire non configuré')).toBeTruthy();
  expect(screen.getByRole('button', { name: /Statistiques/ }).hasAttribute('disabled')).toBe(true);
  expect(screen.getByRole('button', { name: /Absences à rattraper/ }).hasAttribute('disabled')).toBe(true);
  const today = screen.getByRole('radio', { name: "Aujourd'hui" });
  expect(today.hasAttribute('disabled')).toBe(true);
  expect(today.getAttribute('title')).toBe('Configurez le calendrier scolaire pour activer cette vue');
  expect(screen.getByRole('radio', { name: 'Tous' }).getAttribute('aria-checked')).toBe('true');
  expect(screen.getAllByText('0 h dues · 0 h réal.')).toHaveLength(4);
});

test('marking a session absent sends the declaration and the card follows the answer', async () => {
  const school = followUpSchool();
  const host = await show(school, {
    add_attendance_exception: (args: Record<string, unknown>): Institution => {
      const added: AttendanceException = {
        id: 'x-new',
        activity_id: args.activityId as string,
        block_index: args.blockIndex as number,
        date: args.date as string,
        status: args.status as 'Absent',
        makeup_date: args.makeupDate as string | null,
        note: args.note as string | null,
        reason: args.reason as 'PersonalLeave',
        validated: true,
      };
      return { ...school, attendance_exceptions: [...school.attendance_exceptions, added] };
    },
  });
  expect(screen.getByRole('status').textContent).toBe('2 déclarations en attente de validation.');
  const diallo = card('Awa Diallo');
  expect(within(diallo).getByText('8h-10h · Mathématiques')).toBeTruthy();
  fireEvent.click(within(diallo).getAllByRole('button', { name: 'Marquer absent' })[0]);
  const dialog = screen.getByRole('dialog', { name: 'Déclarer une absence' });
  expect(within(dialog).getByText('02/09/2024 — Mathématiques — 8h-10h (2h)')).toBeTruthy();
  fireEvent.change(within(dialog).getByPlaceholderText('Ex: congé maladie'), {
    target: { value: '  grippe ' },
  });
  await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Confirmer' })));

  expect(host.sent.at(-1)).toEqual({
    command: 'add_attendance_exception',
    args: {
      activityId: 'a-maths',
      blockIndex: 0,
      date: '2024-09-02',
      status: 'Absent',
      makeupDate: null,
      note: 'grippe',
      reason: 'PersonalLeave',
    },
  });
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(within(card('Awa Diallo')).getByText('Absence')).toBeTruthy();
  expect(projectStore.getState().past).toHaveLength(1);
});

test('a refused declaration shows why and keeps its dialog open', async () => {
  await show(followUpSchool(), {
    add_attendance_exception: () => {
      throw 'Projet verrouillé';
    },
  });
  fireEvent.click(within(card('Moussa Ndiaye')).getAllByRole('button', { name: 'Marquer absent' })[0]);
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Confirmer' })));
  expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual(['Échec : Projet verrouillé']);
  expect(screen.getByRole('dialog', { name: 'Déclarer une absence' })).toBeTruthy();
});
