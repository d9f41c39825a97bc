import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';

import { projectStore } from '../lib/projectStore';
import { course, generation, placed, smallSchool } from './testSchool';
import { TimetablePage } from './TimetablePage';

afterEach(cleanup);

const cards = () =>
  screen
    .getAllByRole('button')
    .filter((b) => b.className.includes('rounded-xl'))
    .map((b) => b.textContent);

test('the views list their records with hours, search, and open a grid or a level overview', () => {
  projectStore.setState({
    institution: smallSchool({
      activities: [course('maths', { blocks: [{ duration: 2, relation: 'Free', locked_slot: null }] })],
      last_generation: generation([placed('maths', 0, 0, 0)]),
    }),
    loading: false,
  });
  render(<TimetablePage />);
  expect(cards()).toEqual(['6A2h', '6BPas de cours', '6A-G1Pas de cours', 'OPTPas de cours']);
  expect(
    screen.getByRole('button', {
      name: 'Verrouiller / déverrouiller : tout, ou par classe, enseignant, salle',
    }),
  ).toBeTruthy();

  fireEvent.change(screen.getByPlaceholderText('Rechercher...'), { target: { value: 'zz' } });
  expect(screen.getByText('Aucun résultat pour « zz ».')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Enseignants' }));
  expect(cards()).toEqual(['Awa Diallo2hMATH', 'Moussa NdiayeFRPas de cours']);

  fireEvent.click(screen.getByText('Awa Diallo'));
  expect(screen.getByRole('dialog', { name: 'Awa Diallo' }).textContent).toContain('Régénérer');
  fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));

  fireEvent.click(screen.getByRole('button', { name: 'Niveaux' }));
  fireEvent.click(screen.getByText('6E'));
  expect(screen.getByRole('dialog', { name: '6E' }).textContent).toContain('6A');
});

test('a level without classes, and a page without a timetable', () => {
  projectStore.setState({ institution: smallSchool({ student_sets: [] }), loading: false });
  render(<TimetablePage />);
  expect(screen.getByText('Rien à afficher pour cette vue.')).toBeTruthy();
  expect(screen.queryByRole('button', { name: /Verrouiller/ })).toBeNull();
});
