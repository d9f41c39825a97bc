import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import type { Institution } from '../lib/documentTypes';
import { installFakeHost } from '../lib/fakeHost';
import { flushPendingAutosave, projectStore } from '../lib/projectStore';
import { toastStore } from '../lib/toastStore';
import { InvigilationPage } from './InvigilationPage';
import { examSchool, session } from './testing/examSchool';
import { answerQuestions } from '../lib/answerQuestions';
import { mixedSchool } from './testing/mixedSchool';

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

/** The page on a project; every command answers the project unless a test says otherwise. */
function open(project: Institution, answers: Parameters<typeof installFakeHost>[0] = {}) {
  projectStore.setState({ institution: project, loading: false });
  const host = installFakeHost({ persist_current_session: () => null, ...answers });
  render(<InvigilationPage />);
  return host;
}

function choose(label: string, option: string, scope: HTMLElement = document.body) {
  fireEvent.click(within(scope).getByRole('button', { name: label }));
  fireEvent.click(screen.getByRole('option', { name: option }));
}

describe('sessions', () => {
  test('a new exam for every level sends one session per class, each in its own room', async () => {
    const host = open(examSchool(), { add_surveillance_sessions_bulk: () => examSchool() });
    fireEvent.click(screen.getByRole('button', { name: 'Ajouter une séance' }));
    const dialog = screen.getByRole('dialog', { name: 'Nouvelle séance' });
    choose('Discipline', 'Mathématiques', dialog);
    choose('Portée', 'Tous les niveaux', dialog);
    expect(
      within(dialog).getByText(
        "Toutes les classes de l'établissement composeront en même temps (3 classe(s)).",
      ),
    ).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText('Date'), { target: { value: '2026-03-09' } });
    fireEvent.change(within(dialog).getByLabelText('Durée (heures, 1,5 = 1 h 30)'), {
      target: { value: '1,5' },
    });
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer (3 séances)' })),
    );

    expect(host.commands()).toEqual(['add_surveillance_sessions_bulk']);
    const sent = host.sent[0].args.sessions as {
      student_set_id: string;
      room_id: string;
      duration_hours: number;
    }[];
    expect(sent.map((s) => [s.student_set_id, s.room_id, s.duration_hours])).toEqual([
      ['6a', 'r1', 1.5],
      ['6b', 'r3', 1.5],
      ['3a', 'r4', 1.5],
    ]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test('form checks show their toast and send nothing', async () => {
    const project = examSchool({
      rooms: examSchool().rooms.slice(0, 1),
      surveillance_sessions: [],
    });
    const host = open(project);
    fireEvent.click(screen.getByRole('button', { name: 'Ajouter une séance' }));
    const dialog = screen.getByRole('dialog', { name: 'Nouvelle séance' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer' }));
    expect(toasts()).toEqual(['Renseignez la discipline et la date.']);

    choose('Discipline', 'Dictée', dialog);
    fireEvent.change(within(dialog).getByLabelText('Date'), { target: { value: '2026-03-09' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer' }));
    expect(toasts().at(-1)).toBe('Choisissez au moins une classe.');

    // One room for two classes at once: the second class has none.
    choose('Portée', 'Un niveau', dialog);
    choose('Niveau', 'Sixième', dialog);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer (2 séances)' }));
    expect(toasts().at(-1)).toBe('Choisissez une salle pour 6e B.');
    expect(host.sent).toEqual([]);
  });

  test('a new period becomes the chosen one; deleting asks first', async () => {
    const withSecond = examSchool({
      evaluation_periods: [
        ...examSchool().evaluation_periods,
        { id: 'p2', name: 'Composition 1', notes: '' },
      ],
    });
    const host = open(examSchool(), { add_evaluation_period: () => withSecond });
    expect(screen.getByText('Séances — Devoir 1 — Semestre 1')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Nouvelle période' }));
    const dialog = screen.getByRole('dialog', { name: 'Nouvelle période' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer' }));
    expect(host.sent).toEqual([]);
    fireEvent.change(within(dialog).getByLabelText('Nom'), { target: { value: '  Composition 1 ' } });
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer' })));
    expect(host.sent[0].args).toEqual({ name: 'Composition 1', notes: '' });
    expect(screen.getByText('Séances — Composition 1')).toBeTruthy();

    const confirm = answerQuestions().mockReturnValue(false);
    fireEvent.click(screen.getAllByRole('button', { name: 'Supprimer' })[0]);
    expect(confirm).toHaveBeenCalledWith(
      'Supprimer la période "Devoir 1 — Semestre 1" et toutes ses séances ?',
    );
    expect(host.commands()).toEqual(['add_evaluation_period']);
  });
});

describe('results', () => {
  const planned = () =>
    examSchool({
      surveillance_sessions: [
        session('s1'),
        session('s2', { student_set_id: '6b', room_id: 'r2', start_time: '10:00' }),
      ],
      last_surveillance_generation: {
        assignments: [
          { session_id: 's1', surveillant_kind: 'Teacher', surveillant_id: 't1', locked: false },
          { session_id: 's2', surveillant_kind: 'Teacher', surveillant_id: 't2', locked: true },
        ],
        understaffed: [],
      },
    });

  function openResults(answers: Parameters<typeof installFakeHost>[0] = {}) {
    const host = open(planned(), answers);
    fireEvent.click(screen.getByRole('tab', { name: 'Résultats' }));
    return host;
  }

  test('two chips swap, the selected one first; the same chip twice cancels', async () => {
    const host = openResults({ swap_surveillance_assignments: () => planned() });
    const chips = screen.getAllByRole('button', { name: /Awa Diop|Moussa Fall/ });
    fireEvent.click(chips[0]);
    expect(
      screen.getByText(' Cliquez sur une autre affectation pour permuter avec Awa Diop.', {
        normalizer: (t) => t,
      }),
    ).toBeTruthy();
    fireEvent.click(chips[0]);
    expect(screen.queryByText(/permuter avec/)).toBeNull();

    fireEvent.click(chips[1]);
    await act(async () => fireEvent.click(screen.getAllByRole('button', { name: /Awa Diop/ })[0]));
    expect(host.sent).toEqual([
      {
        command: 'swap_surveillance_assignments',
        args: {
          sessionIdA: 's2',
          kindA: 'Teacher',
          idA: 't2',
          sessionIdB: 's1',
          kindB: 'Teacher',
          idB: 't1',
        },
      },
    ]);
  });

  test('a chosen replacement is added before the replaced person leaves; a refused one removes nobody', async () => {
    let refuse = true;
    const host = openResults({
      suggest_surveillants: () => [{ kind: 'Teacher', id: 't2', hours: 1.5 }],
      add_manual_surveillance_assignment: () => {
        if (refuse) throw 'Moussa Fall surveille déjà à cette heure.';
        return planned();
      },
      remove_surveillance_assignment: () => planned(),
    });
    const replace = () =>
      act(async () =>
        fireEvent.click(
          screen.getAllByRole('button', {
            name: 'Remplacer (absent, empêché) : VORNE propose les plus disponibles',
          })[0],
        ),
      );
    await replace();
    const dialog = await screen.findByRole('dialog', { name: 'Remplacer Awa Diop' });
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: /★ Moussa Fall/ })));
    expect(toasts()).toEqual(['Échec : Moussa Fall surveille déjà à cette heure.']);
    expect(host.commands()).toEqual(['suggest_surveillants', 'add_manual_surveillance_assignment']);

    refuse = false;
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: /★ Moussa Fall/ })));
    // The autosave may fall in between on a slow machine; it is not one of the user's commands.
    expect(
      host
        .commands()
        .slice(2)
        .filter((name) => name !== 'persist_current_session'),
    ).toEqual(['add_manual_surveillance_assignment', 'remove_surveillance_assignment']);
    expect(host.sent.at(-1)?.args).toEqual({ sessionId: 's1', kind: 'Teacher', id: 't1' });
    expect(screen.queryByRole('dialog')).toBeNull();
    // Two commands, one undo step.
    expect(projectStore.getState().past).toHaveLength(1);
  });

  test('a session\'s figures agree: its line and "Séances incomplètes" count the seats a level rule asks', async () => {
    // The level Sixième asks two surveillants a session: 6e A's session has one of two, 6e B's none,
    // whatever their own number says. The plan stored 6e B's as two short; a completion by hand
    // then leaves one short, and the card follows.
    const school = (assigned: number) => {
      const base = planned();
      return {
        ...base,
        surveillance_constraints: [
          { id: 'c1', kind: { RequiredSurveillants: { student_set_id: 'six', count: 2 } }, is_hard: true },
        ],
        last_surveillance_generation: {
          assignments: [
            { session_id: 's1', surveillant_kind: 'Teacher' as const, surveillant_id: 't1', locked: false },
            ...(assigned > 0
              ? [
                  {
                    session_id: 's2',
                    surveillant_kind: 'Teacher' as const,
                    surveillant_id: 't2',
                    locked: true,
                  },
                ]
              : []),
          ],
          understaffed: [
            ['s1', 1],
            ['s2', 2],
          ] as [string, number][],
        },
      };
    };
    open(school(0));
    fireEvent.click(screen.getByRole('tab', { name: 'Résultats' }));
    const line = (name: string) =>
      within(screen.getByRole('listitem', { name })).getByText(/surveillant\(s\)$/);
    expect(line('Séance 6e A').textContent).toMatch(/ · 1\/2 surveillant\(s\)$/);
    expect(line('Séance 6e B').textContent).toMatch(/ · 0\/2 surveillant\(s\)$/);
    const card = () => screen.getByText('Séances incomplètes').closest('section') ?? document.body;
    expect(within(card()).getByText(/6e A .* : 1 place\(s\) à pourvoir\./)).toBeTruthy();
    expect(within(card()).getByText(/6e B .* : 2 place\(s\) à pourvoir\./)).toBeTruthy();

    act(() => projectStore.getState().setInstitution(school(1)));
    expect(line('Séance 6e B').textContent).toMatch(/ · 1\/2 surveillant\(s\)$/);
    expect(within(card()).getByText(/6e B .* : 1 place\(s\) à pourvoir\./)).toBeTruthy();
  });

  test('generation reports success, and shows the load tiles', async () => {
    openResults({ generate_surveillance_schedule: () => planned() });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /Générer le calendrier/ })));
    expect(toasts()).toEqual(['Calendrier de surveillance généré.']);
    expect(screen.getByText('Charge moyenne')).toBeTruthy();
    expect(screen.getByText('0 sur 2')).toBeTruthy();
  });
});

describe('conflicts', () => {
  test('the session list and « Résultats » flag the same sessions, parallel LV2 exams left out', () => {
    // Qua 1 sits Espagnol and Arabe in parallel (one option group): no flag. Qua 3 sits Maths in
    // the room of Qua 2's Maths; Awa Diop is due at 08:00 in Salle 1 and, after a change of
    // time by hand, in Salle 4.
    const project = mixedSchool();
    project.surveillance_sessions = [
      session('esp', { subject_id: 'esp', student_set_id: 'qua-1', room_id: 'r1' }),
      session('ar', { subject_id: 'ar', student_set_id: 'qua-1', room_id: 'r2' }),
      session('m2', { student_set_id: 'qua-2', room_id: 'r3', start_time: '10:30' }),
      session('m3', { student_set_id: 'qua-3', room_id: 'r3', start_time: '11:00' }),
      session('fr', { subject_id: 'fr', student_set_id: 'six-1', room_id: 'r4', start_time: '09:00' }),
    ];
    project.evaluation_periods = [{ id: 'p1', name: 'Compositions', notes: '' }];
    project.last_surveillance_generation = {
      assignments: ['esp', 'fr'].map((id) => ({
        session_id: id,
        surveillant_kind: 'Teacher' as const,
        surveillant_id: 't1',
        locked: true,
      })),
      understaffed: [],
    };
    open(project);
    const summary =
      '4 séance(s) en conflit : une classe, une salle ou un surveillant est pris deux fois à la même heure.';
    const lines = [
      'Awa Diop surveille déjà Six 1 en Salle 4 (Français à 09:00).',
      'Awa Diop surveille déjà Qua 1 en Salle 1 (Espagnol à 08:00).',
      'Salle 3 déjà occupée par Qua 3 (Mathématiques à 11:00).',
      'Salle 3 déjà occupée par Qua 2 (Mathématiques à 10:30).',
    ];
    const shown = (scope: HTMLElement) => [
      within(scope).getByRole('alert').textContent,
      ...lines.filter((line) => within(scope).queryByText(line) !== null),
    ];
    const sessionsCard = screen.getByRole('region', { name: 'Séances — Compositions' });
    expect(shown(sessionsCard)).toEqual([summary, ...lines]);
    expect(within(sessionsCard).queryByText(/compose déjà/)).toBeNull();
    fireEvent.click(screen.getByRole('tab', { name: 'Résultats' }));
    expect(shown(screen.getByRole('region', { name: 'Séances en conflit' }))).toEqual([summary, ...lines]);
  });
});

describe('settings', () => {
  test('a setting is sent at once with the others unchanged; the rule dialog checks its form', async () => {
    const host = open(examSchool(), { set_surveillance_settings: () => examSchool() });
    fireEvent.click(screen.getByRole('tab', { name: 'Réglages & préférences' }));
    await act(async () =>
      fireEvent.change(screen.getByLabelText('surveillance(s) par personne et par jour (0 = sans limite)'), {
        target: { value: '' },
      }),
    );
    expect(host.sent[0].args.settings).toEqual({ ...examSchool().surveillance_settings, max_per_day: 0 });

    fireEvent.click(screen.getByRole('button', { name: 'Ajouter' }));
    const dialog = screen.getByRole('dialog', { name: 'Nouvelle préférence' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer' }));
    expect(toasts()).toEqual(['Choisissez une personne.']);
    expect(host.sent).toHaveLength(1);
  });
});

describe('exam templates', () => {
  test('saving a built-in template stores a new one first, keeping odd entries as they are', async () => {
    const odd = { id: 'odd', rows: 'pas une liste' };
    const stored = { id: 'mine', name: 'Ancien', description: '', rows: [] };
    const host = open(examSchool({ surveillance_templates: [odd, stored] }), {
      set_surveillance_templates: (args) => examSchool({ surveillance_templates: args.templates as never }),
    });
    fireEvent.click(screen.getByRole('button', { name: /Modèles de compositions/ }));
    const dialog = screen.getByRole('dialog', { name: 'Modèles de compositions' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Modèle' }));
    expect(
      within(screen.getByRole('listbox'))
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual([
      '★ Ancien',
      'Composition — Collège (6e à 3e)',
      'BFEM blanc (Troisième)',
      'Composition — Lycée série L',
      'Composition — Lycée série S',
      'Bac blanc (Terminale L et S)',
    ]);
    fireEvent.click(
      within(screen.getByRole('listbox')).getByRole('option', { name: 'Composition — Collège (6e à 3e)' }),
    );
    expect((within(dialog).getByLabelText('Nom du modèle à enregistrer') as HTMLInputElement).value).toBe(
      'Composition — Collège (6e à 3e) (CEM de Thiès)',
    );
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer le modèle' })),
    );
    const sent = host.sent[0].args.templates as { id: string; name: string }[];
    expect(sent).toHaveLength(3);
    expect(sent[0].name).toBe('Composition — Collège (6e à 3e) (CEM de Thiès)');
    expect(sent.slice(1)).toEqual([odd, stored]);
    expect(toasts()).toEqual(['Modèle « Composition — Collège (6e à 3e) (CEM de Thiès) » enregistré.']);

    // Saved again under the same chosen template: replaced, not added.
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Enregistrer le modèle' })),
    );
    const again = host.sent[1].args.templates as { id: string }[];
    expect(again.map((t) => t.id)).toEqual([sent[0].id, 'odd', 'mine']);
  });
});
