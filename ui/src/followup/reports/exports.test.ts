import { afterEach, beforeEach, expect, test } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { teacherFollowUp, teacherFollowUps } from '../../lib/followUp/followUp';
import { followUpSchool } from '../../lib/followUp/followUpFixture';
import { overallRow, rowsByMonth } from '../../lib/followUp/followUpReport';
import { toastStore } from '../../lib/toastStore';
import {
  allTeachersTable,
  dayTable,
  exportTable,
  registerTable,
  statisticsTable,
  teacherAnalysisTable,
} from './exports';
import { dayView } from '../sessionView';

const school = followUpSchool();
const diallo = school.teachers[0];

beforeEach(() => toastStore.setState(toastStore.getInitialState(), true));
afterEach(() => toastStore.setState(toastStore.getInitialState(), true));

test('the day table lists each session once, with its state, reason and note', () => {
  const view = dayView(school, '2024-09-09', { classId: null, status: null });
  if (view.kind !== 'sessions') throw new Error('a school day');
  const table = dayTable(school, '2024-09-09', view.sessions);
  expect(table.fileName).toBe('Situation-du-jour-2024-09-09');
  expect(table.title).toBe('Situation du jour — Lundi 9 septembre 2024');
  expect(table.columns.map((column) => column.label)).toEqual([
    'Créneau',
    'Matière',
    'Enseignant(s)',
    'Classe(s)',
    'Salle',
    'Statut',
    'Motif / note',
  ]);
  expect(table.rows.map((row) => Object.values(row))).toEqual([
    [
      '8h-10h',
      'Mathématiques',
      'Awa Diallo',
      '6e A',
      'Salle 1',
      'Absence',
      'Congé personnel · congé maladie',
    ],
    ['8h-9h', 'Français', 'Moussa Ndiaye', '6e B', 'Salle 2', 'Rattrapée', 'Congé personnel'],
    ['11h15-12h15', 'Sciences physiques', 'Awa Diallo, Moussa Ndiaye', '6e A, 6e B', '', 'Annulée', 'Grève'],
    ['12h15-13h15', 'Éducation physique', 'Fatou Sow', '6e A', '', 'Absence', ''],
  ]);
});

test('the all-teachers table gives every teacher, the matricule empty when none', () => {
  const table = allTeachersTable(school, teacherFollowUps(school));
  expect(table.fileName).toBe('Heures-dues-realisees');
  expect(table.title).toBe('Heures dues et réalisées — tous les enseignants');
  const diallo = teacherFollowUp(school, 't-diallo');
  expect(table.rows[0]).toEqual({
    name: 'Awa Diallo',
    matricule: '512345A',
    due: diallo.dueHours,
    realized: diallo.realizedHours,
    upcoming: diallo.upcomingHours,
    pending: diallo.pendingValidationHours,
    absent: diallo.pendingAbsenceHours,
    madeUp: diallo.madeUpCount,
  });
  expect(table.rows.map((row) => row.matricule)).toEqual(['512345A', '', '', '']);
});

test('the hours tables: titles, person line, file names, and the total as last row', () => {
  const rows = rowsByMonth(school, { teacherId: 't-diallo' });
  const total = overallRow(school, { teacherId: 't-diallo' });
  const statistics = statisticsTable('month', 'Mois', 'Année scolaire complète', '6e A', rows, total);
  expect([statistics.fileName, statistics.title]).toEqual([
    'Analyse-heures-month',
    'Analyse des heures — Mois — Année scolaire complète — 6e A',
  ]);
  expect(statistics.columns.map((column) => column.label)).toEqual([
    'Mois',
    'Heures dues',
    'Heures réalisées',
    'Heures perdues',
    'Dont rattrapées',
    'Annulées',
    'En attente',
    'À venir',
    'Taux de réalisation',
    'Taux de perte',
  ]);
  expect(statistics.rows.at(-1)).toMatchObject({ label: 'Total', due: total.dueHours });
  expect(
    typeof statistics.rows[0].realization === 'string' && statistics.rows[0].realization.endsWith('%'),
  ).toBe(true);

  const analysis = teacherAnalysisTable(diallo, 'month', 'Mois', 'Septembre 2024', rows, total);
  expect([analysis.fileName, analysis.title, analysis.personLine]).toEqual([
    'Analyse-Awa Diallo-month',
    'Analyse des heures — Awa Diallo — Mois — Septembre 2024',
    'Enseignant : Awa Diallo — Matricule : 512345A',
  ]);
  const register = registerTable(
    school,
    school.teachers[1],
    teacherFollowUp(school, 't-ndiaye').sessions.filter((session) => session.status === 'MadeUp'),
  );
  expect([register.fileName, register.title, register.personLine]).toEqual([
    'Registre-Moussa Ndiaye',
    'Registre de séances — Moussa Ndiaye',
    'Enseignant : Moussa Ndiaye',
  ]);
  // Each line names its period and classes, so that two sessions of one day are told apart.
  expect(register.columns.map((column) => column.label)).toEqual([
    'Date',
    'Créneau',
    'Matière',
    'Classe(s)',
    'Statut',
    'Motif',
    'Rattrapée le',
    'Note',
  ]);
  expect(Object.values(register.rows[0])).toEqual([
    '09/09/2024',
    '8h-9h',
    'Français',
    '6e B',
    'Rattrapée',
    'Congé personnel',
    '14/09/2024',
    '',
  ]);
});

test('an export asks where to save, then writes the PDF there', async () => {
  const host = installFakeHost(
    { export_binary_file: () => null },
    { 'dialog.save': () => '/tmp/Heures-dues-realisees.pdf' },
  );
  await exportTable(school, allTeachersTable(school, teacherFollowUps(school)));
  const [call] = host.sent;
  expect(call.command).toBe('export_binary_file');
  expect(call.args.path).toBe('/tmp/Heures-dues-realisees.pdf');
  expect(atob(String(call.args.contentBase64)).slice(0, 5)).toBe('%PDF-');
  expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual([
    'Document enregistré : Heures-dues-realisees.pdf',
  ]);
});

test('a cancelled dialog writes nothing; a refused write shows why', async () => {
  const cancelled = installFakeHost({}, { 'dialog.save': () => null });
  await exportTable(school, allTeachersTable(school, teacherFollowUps(school)));
  expect(cancelled.sent).toEqual([]);

  installFakeHost(
    {
      export_binary_file: () => {
        throw 'Disque plein';
      },
    },
    { 'dialog.save': () => '/tmp/x.pdf' },
  );
  await exportTable(school, allTeachersTable(school, teacherFollowUps(school)));
  expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual([
    "Échec de l'export PDF : Disque plein",
  ]);
});
