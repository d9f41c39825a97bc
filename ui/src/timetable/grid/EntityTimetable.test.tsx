import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { Institution, TimeSlot } from '../../lib/documentTypes';
import { installFakeHost } from '../../lib/fakeHost';
import { todayDate } from '../../lib/followUp/civilDate';
import { exception } from '../../lib/followUp/followUpFixture';
import { flushPendingAutosave, projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { course, generation, placed, smallSchool } from '../testSchool';
import { EntityTimetable } from './EntityTimetable';
import { answerQuestions } from '../../lib/answerQuestions';

// jsdom has no DragEvent; a mouse event carries the pointer position a drag end reports.
if (typeof window.DragEvent === 'undefined') {
  Object.assign(window, { DragEvent: class DragEvent extends MouseEvent {} });
}

const conflict = 'Conflit : ce créneau est déjà occupé ou interdit par une contrainte "dure".';

/** 6a: maths on Monday 8h (unlocked), French on Tuesday 8h (locked), a second maths block unplaced. */
function school(): Institution {
  return smallSchool({
    activities: [
      course('maths', {
        blocks: [
          { duration: 1, relation: 'Free', locked_slot: null },
          { duration: 1, relation: 'Free', locked_slot: null },
        ],
      }),
      course('fr', {
        subject_id: 'fr',
        teacher_ids: ['ndiaye'],
        blocks: [{ duration: 1, relation: 'Free', locked_slot: { day: 1, period: 0 } }],
      }),
    ],
    last_generation: generation([placed('maths', 0, 0, 0, 'salle-1'), placed('fr', 0, 1, 0, 'salle-1')]),
  });
}

/** The project the backend answers after moving maths block `index` to a slot, locked there. */
function movedTo(project: Institution, index: number, slot: TimeSlot): Institution {
  const placements = project.last_generation!.placements.filter(
    (p) => !(p.activity_id === 'maths' && p.block_index === index),
  );
  return {
    ...project,
    activities: project.activities.map((a) =>
      a.id === 'maths'
        ? { ...a, blocks: a.blocks.map((b, i) => (i === index ? { ...b, locked_slot: slot } : b)) }
        : a,
    ),
    last_generation: {
      ...project.last_generation!,
      placements: [...placements, placed('maths', index, slot.day, slot.period)],
    },
  };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

function transfer() {
  const data = new Map<string, string>();
  return {
    setData: (type: string, text: string) => data.set(type, text),
    getData: (type: string) => data.get(type) ?? '',
    effectAllowed: 'none',
    dropEffect: 'none',
    data,
  };
}

beforeEach(() => {
  projectStore.setState(projectStore.getInitialState(), true);
  toastStore.setState(toastStore.getInitialState(), true);
});

afterEach(async () => {
  cleanup();
  await flushPendingAutosave();
});

async function showGrid(
  answers: Record<string, (args: Record<string, unknown>) => unknown>,
  highlight = null as null | { day: number; period: number; duration: number },
) {
  const host = installFakeHost({
    persist_current_session: () => null,
    check_slot_availability: () => [{ day: 1, period: 1 }],
    restore_institution: (args) => args.institution,
    // No other caller: the backend holds what the page shows.
    get_institution: () => projectStore.getState().institution,
    ...answers,
  });
  projectStore.setState({ institution: school(), loading: false });
  const view = render(<EntityTimetable entityId="6a" kind="class" entityName="6A" highlight={highlight} />);
  await act(async () => {});
  return { host, cell: (key: string) => view.container.querySelector(`[data-cell="${key}"]`)! };
}

const mathsSession = () => document.querySelector<HTMLElement>('[data-session="maths-0"]')!;
const frSession = () => document.querySelector<HTMLElement>('[data-session="fr-0"]')!;

async function dragOnto(source: Element, target: Element, data = transfer()) {
  fireEvent.mouseDown(source, { clientX: 10, clientY: 10 });
  fireEvent.dragStart(source, { dataTransfer: data });
  fireEvent.dragOver(target, { dataTransfer: data });
  fireEvent.drop(target, { dataTransfer: data });
  await act(async () => {});
  return data;
}

describe('moving a session', () => {
  test('a drop carries one JSON item, sends move_block whatever the shading, and undo restores the cell and lock', async () => {
    const { host, cell } = await showGrid({ move_block: () => movedTo(school(), 0, { day: 0, period: 3 }) });
    const data = await dragOnto(mathsSession(), cell('0-3'));

    expect([...data.data.entries()]).toEqual([['application/json', '{"activityId":"maths","blockIndex":0}']]);
    expect(data.effectAllowed).toBe('move');
    expect(host.sent.find((c) => c.command === 'move_block')?.args).toEqual({
      activityId: 'maths',
      blockIndex: 0,
      day: 0,
      period: 3,
    });
    expect(projectStore.getState().institution?.last_generation?.placements.at(-1)?.start).toEqual({
      day: 0,
      period: 3,
    });

    await act(() => projectStore.getState().undo());
    const restored = projectStore.getState().institution!;
    expect(restored.last_generation?.placements[0]).toEqual(placed('maths', 0, 0, 0, 'salle-1'));
    expect(restored.activities[0].blocks[0].locked_slot).toBeNull();
  });

  test('a refusal other than a conflict shows the backend text and asks no swap', async () => {
    const { host, cell } = await showGrid({
      move_block: () => {
        throw 'Aucune salle libre pour ce cours à ce créneau.';
      },
    });
    await dragOnto(mathsSession(), cell('0-3'));
    expect(screen.getByRole('alert').textContent).toBe('Aucune salle libre pour ce cours à ce créneau.');
    expect(host.commands()).not.toContain('preview_swap');
    expect(projectStore.getState().institution).toEqual(school());
  });

  test('a conflict leads to the swap preview, and confirming sends the dragged block and target', async () => {
    const swapped = movedTo(school(), 0, { day: 1, period: 0 });
    const { host } = await showGrid({
      move_block: () => {
        throw conflict;
      },
      preview_swap: () => ({
        occupant_activity_id: 'fr',
        occupant_block_index: 0,
        relocated_slot: { day: 0, period: 0 },
      }),
      apply_swap: () => swapped,
    });
    await dragOnto(mathsSession(), frSession());

    expect(host.sent.find((c) => c.command === 'preview_swap')?.args).toEqual({
      activityId: 'maths',
      blockIndex: 0,
      day: 1,
      period: 0,
    });
    const dialog = screen.getByRole('dialog', { name: 'Échanger ces deux cours ?' });
    expect(dialog.textContent).toContain('Mathématiques — 6A (Awa Diallo) → Mardi 8h-9h');
    expect(dialog.textContent).toContain('Français — 6A (Moussa Ndiaye) → Lundi 8h-9h');

    fireEvent.click(screen.getByRole('button', { name: "Confirmer l'échange" }));
    await act(async () => {});
    expect(host.sent.find((c) => c.command === 'apply_swap')?.args).toEqual({
      activityId: 'maths',
      blockIndex: 0,
      day: 1,
      period: 0,
    });
    expect(projectStore.getState().institution).toEqual(swapped);
    expect(toastStore.getState().toasts.map((t) => t.message)).toEqual(['Cours échangés.']);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test.each([
    { name: 'a drop on itself', data: () => '{"activityId":"maths","blockIndex":0}', onItself: true },
    { name: 'a text from elsewhere', data: () => 'hello', onItself: false },
    { name: 'a negative block', data: () => '{"activityId":"maths","blockIndex":-1}', onItself: false },
    { name: 'a fractional block', data: () => '{"activityId":"maths","blockIndex":0.5}', onItself: false },
    { name: 'a numeric activity', data: () => '{"activityId":3,"blockIndex":0}', onItself: false },
  ])('$name sends nothing', async ({ data, onItself }) => {
    const { host, cell } = await showGrid({});
    const carried = transfer();
    carried.setData('application/json', data());
    fireEvent.drop(onItself ? mathsSession() : cell('0-3'), { dataTransfer: carried });
    await act(async () => {});
    expect(host.commands().filter((c) => c !== 'check_slot_availability')).toEqual([]);
  });
});

describe('shading', () => {
  test('green and red come from the backend, and an answer after the drag ended is dropped', async () => {
    const late = deferred<TimeSlot[]>();
    const { cell } = await showGrid({ check_slot_availability: () => late.promise });
    const data = transfer();
    fireEvent.dragStart(mathsSession(), { dataTransfer: data });
    fireEvent.dragEnd(mathsSession(), { dataTransfer: data, clientX: 200, clientY: 200 });
    await act(async () => late.resolve([{ day: 1, period: 1 }]));
    expect(cell('1-1').getAttribute('title')).toBe('Créneau libre');
    expect(cell('1-1').textContent).toBe('Libre');
  });

  test('during a drag, cells in the answer are green and the others red', async () => {
    const { cell } = await showGrid({});
    fireEvent.dragStart(mathsSession(), { dataTransfer: transfer() });
    await act(async () => {});
    expect(cell('1-1').getAttribute('title')).toBe('Créneau libre');
    expect(cell('0-3').getAttribute('title')).toBe('Créneau déjà occupé ou interdit');
    expect(cell('0-3').textContent).toBe('');
  });
});

describe('locking by click', () => {
  test('an unlocked session locks on its own cell; a second click before the answer sends nothing', async () => {
    const answer = deferred<Institution>();
    const { host } = await showGrid({ move_block: () => answer.promise });
    const session = mathsSession();
    fireEvent.click(session);
    expect(session.getAttribute('title')).toMatch(/^Verrouillé/);
    expect(session.style.opacity).toBe('0.55');
    fireEvent.click(session);
    await act(async () => answer.resolve(movedTo(school(), 0, { day: 0, period: 0 })));
    expect(host.sent.filter((c) => c.command !== 'check_slot_availability')).toEqual([
      { command: 'move_block', args: { activityId: 'maths', blockIndex: 0, day: 0, period: 0 } },
    ]);
  });

  test('a locked session unlocks from a click or its lock button; a refusal shows in the strip', async () => {
    const { host } = await showGrid({
      unlock_block: () => {
        throw 'Séance introuvable.';
      },
    });
    fireEvent.keyDown(frSession(), { key: 'Enter' });
    await act(async () => {});
    expect(host.sent.at(-1)).toEqual({ command: 'unlock_block', args: { activityId: 'fr', blockIndex: 0 } });
    expect(screen.getByRole('alert').textContent).toBe('Séance introuvable.');
    fireEvent.click(screen.getByRole('button', { name: 'Déverrouiller ce cours' }));
    await act(async () => {});
    expect(host.commands().filter((c) => c === 'unlock_block')).toHaveLength(2);
  });

  test('a drag that ends within 6 pixels of its start toggles the lock; a longer one does not', async () => {
    const { host } = await showGrid({ move_block: () => school() });
    for (const [x, y] of [
      [13, 14],
      [16, 10],
    ]) {
      fireEvent.mouseDown(mathsSession(), { clientX: 10, clientY: 10 });
      fireEvent.dragStart(mathsSession(), { dataTransfer: transfer() });
      fireEvent.dragEnd(mathsSession(), { clientX: x, clientY: y });
      // A click some pointers report after the drag is not a second toggle.
      fireEvent.click(mathsSession());
      await act(async () => {});
    }
    expect(host.commands().filter((c) => c === 'move_block')).toHaveLength(1);
  });
});

describe('taking off and placing back', () => {
  test('the remove button takes the session off; a chosen chip is placed by a click on a cell', async () => {
    const { host, cell } = await showGrid({ unplace_block: () => school(), move_block: () => school() });
    fireEvent.click(screen.getAllByRole('button', { name: 'Retirer ce cours de la grille' })[0]);
    await act(async () => {});
    expect(host.sent.at(-1)).toEqual({
      command: 'unplace_block',
      args: { activityId: 'maths', blockIndex: 0 },
    });

    fireEvent.click(
      screen.getByTitle('Glissez vers un créneau libre, ou cliquez puis cliquez sur un créneau vert'),
    );
    await act(async () => {});
    expect(
      screen.getByText('Cliquez sur un créneau vert pour placer Mathématiques — 6A (Awa Diallo).'),
    ).toBeTruthy();
    expect(cell('1-1').getAttribute('title')).toBe('Cliquez pour placer le cours ici');
    fireEvent.keyDown(cell('0-3'), { key: ' ' });
    await act(async () => {});
    expect(host.sent.at(-1)).toEqual({
      command: 'move_block',
      args: { activityId: 'maths', blockIndex: 1, day: 0, period: 3 },
    });
    expect(screen.queryByText(/^Cliquez sur un créneau vert/)).toBeNull();
  });

  test.each([
    { name: 'to another day, declined: nothing is sent', target: '1-1', asked: true },
    { name: 'within its day: nothing to ask', target: '0-3', asked: false },
    { name: 'out of the grid, declined: nothing is sent', target: null, asked: true },
  ])('a session with follow-up declarations moved $name', async ({ target, asked }) => {
    const { host, cell } = await showGrid({ move_block: () => school(), unplace_block: () => school() });
    // A change applies from today on: a declaration made ahead for next Monday is left behind.
    const nextMonday = new Date();
    nextMonday.setDate(nextMonday.getDate() - ((nextMonday.getDay() + 6) % 7) + 7);
    const date = todayDate(nextMonday);
    act(() =>
      projectStore.setState({
        institution: {
          ...school(),
          calendar: { year_start_date: null, year_end_date: null, non_teaching_periods: [] },
          attendance_exceptions: [exception('x1', 'maths', 0, date)],
        },
      }),
    );
    const confirm = answerQuestions().mockReturnValue(false);
    if (target === null) {
      fireEvent.click(screen.getAllByRole('button', { name: 'Retirer ce cours de la grille' })[0]);
      await act(async () => {});
    } else {
      await dragOnto(mathsSession(), cell(target));
    }
    expect(confirm.mock.calls.map(([message]) => message)).toEqual(
      asked
        ? [
            "1 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après " +
              "ne correspondront plus à une séance de l'emploi du temps. Continuer ?",
          ]
        : [],
    );
    const edits = host.commands().filter((name) => name === 'move_block' || name === 'unplace_block');
    expect(edits).toEqual(asked ? [] : ['move_block']);
    vi.restoreAllMocks();
  });

  test('Escape cancels the chosen chip', async () => {
    await showGrid({});
    fireEvent.click(
      screen.getByTitle('Glissez vers un créneau libre, ou cliquez puis cliquez sur un créneau vert'),
    );
    await act(async () => {});
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByText(/^Cliquez sur un créneau vert/)).toBeNull();
  });
});

describe('highlight', () => {
  test.each([
    {
      name: 'inside the grid, duration 0 spans one period',
      highlight: { day: 1, period: 3, duration: 0 },
      rows: '5 / 6',
    },
    { name: 'two periods', highlight: { day: 0, period: 0, duration: 2 }, rows: '2 / 4' },
    { name: 'a day outside the grid', highlight: { day: 4, period: 0, duration: 1 }, rows: null },
    { name: 'a period outside the grid', highlight: { day: 0, period: 7, duration: 1 }, rows: null },
  ])('$name', async ({ highlight, rows }) => {
    await showGrid({}, highlight);
    const ring = screen.queryByRole('img', { name: 'Créneau concerné par le problème' });
    expect(ring === null ? null : ring.style.gridRow).toBe(rows);
  });
});

test('regenerating holds undo back for the whole run', async () => {
  const run = deferred<unknown>();
  const { host } = await showGrid({ generate_timetable: () => run.promise, get_institution: () => school() });
  fireEvent.click(screen.getByRole('button', { name: /Régénérer/ }));
  await act(async () => {});
  expect(projectStore.getState().generating).toBe(true);
  expect(screen.getByRole('button', { name: /Génération\.\.\./ })).toHaveProperty('disabled', true);
  await act(async () => run.resolve({}));
  expect(projectStore.getState().generating).toBe(false);
  expect(host.sent.find((c) => c.command === 'generate_timetable')?.args).toEqual({ maxIterations: 200 });
  expect(toastStore.getState().toasts.map((t) => t.message)).toEqual(['Emploi du temps régénéré.']);
  expect(projectStore.getState().scheduleStale).toBe(false);
});

vi.setConfig({ testTimeout: 15000 });
