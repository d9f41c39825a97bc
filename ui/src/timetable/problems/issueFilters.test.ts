// @vitest-environment node
import { expect, test } from 'vitest';

import type { Issue } from '../../lib/commandAnswers';
import {
  actionButtons,
  categoryChips,
  filterIssues,
  mainRef,
  noFilter,
  refTitle,
  severityCounts,
} from './issueFilters';

const issue = (extra: Partial<Issue>): Issue => ({
  severity: 'warning',
  category: 'Classes',
  message: 'Un message',
  hint: 'Un conseil',
  refs: [],
  slot: null,
  actions: [],
  ...extra,
});

const list = [
  issue({ severity: 'critical', category: 'Salles', message: 'Salle trop petite' }),
  issue({
    category: 'Enseignants',
    message: 'Prof surchargé',
    refs: [{ kind: 'class', id: '6a', label: '6e A', block: null }],
  }),
  issue({ category: 'Enseignants', message: 'Prof absent' }),
  issue({ severity: 'info', category: 'Salles', message: 'Salle partagée' }),
  issue({ category: 'Grille', message: 'Grille courte' }),
];

test('counts do not follow the filter, and categories go by count then first appearance', () => {
  expect(severityCounts(list)).toEqual({ critical: 1, warning: 3, info: 1 });
  expect(categoryChips(list)).toEqual([
    { category: 'Salles', count: 2 },
    { category: 'Enseignants', count: 2 },
    { category: 'Grille', count: 1 },
  ]);
});

test.each([
  {
    name: 'no filter keeps the order',
    filter: noFilter,
    kept: ['Salle trop petite', 'Prof surchargé', 'Prof absent', 'Salle partagée', 'Grille courte'],
  },
  { name: 'a severity', filter: { ...noFilter, severity: 'critical' as const }, kept: ['Salle trop petite'] },
  {
    name: 'a category and a severity',
    filter: { ...noFilter, category: 'Salles', severity: 'info' as const },
    kept: ['Salle partagée'],
  },
  {
    name: 'a class named only by a reference',
    filter: { ...noFilter, search: '  6E a ' },
    kept: ['Prof surchargé'],
  },
  {
    name: 'the hint is searched',
    filter: { ...noFilter, search: 'conseil', category: 'Grille' },
    kept: ['Grille courte'],
  },
  { name: 'nothing matches', filter: { ...noFilter, search: 'zzz' }, kept: [] },
])('filter: $name', ({ filter, kept }) =>
  expect(filterIssues(list, filter).map((found) => found.message)).toEqual(kept),
);

test('the main reference is a class, else a teacher, else a room; an activity is never one', () => {
  const refs = [
    { kind: 'activity' as const, id: 'a', label: 'Maths 6e A', block: 0 },
    { kind: 'room' as const, id: 'r', label: 'Salle 1', block: null },
    { kind: 'teacher' as const, id: 't', label: 'Awa Diallo', block: null },
  ];
  expect(mainRef(issue({ refs }))?.id).toBe('t');
  expect(mainRef(issue({ refs: refs.slice(0, 2) }))?.id).toBe('r');
  expect(mainRef(issue({ refs: refs.slice(0, 1) }))).toBeNull();
  expect(refTitle(refs[0], issue({}))).toBe('Ouvrir ce cours');
  expect(refTitle(refs[1], issue({ slot: { day: 0, period: 1, duration: 1 } }))).toBe(
    "Voir l'emploi du temps : Salle 1 (créneau mis en évidence)",
  );
  expect(refTitle(refs[2], issue({}))).toBe("Voir l'emploi du temps : Awa Diallo");
});

test('actions that get a button', () => {
  const actions: Issue['actions'] = [
    { kind: 'unlock', label: 'Déverrouiller', activity_id: 'a', block: 0 },
    { kind: 'unlock', label: 'Sans séance', activity_id: 'a', block: null },
    { kind: 'complete', label: 'Compléter', activity_id: null, block: null },
    { kind: 'open_activity', label: 'Ouvrir', activity_id: 'a', block: null },
    { kind: 'open_activity', label: 'Sans cours', activity_id: null, block: null },
  ];
  expect(actionButtons(issue({ actions }), true).map((action) => action.label)).toEqual([
    'Déverrouiller',
    'Compléter',
    'Ouvrir',
  ]);
  expect(actionButtons(issue({ actions }), false).map((action) => action.label)).toEqual([
    'Déverrouiller',
    'Ouvrir',
  ]);
});
