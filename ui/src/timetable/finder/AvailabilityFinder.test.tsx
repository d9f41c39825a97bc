import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';

import { projectStore } from '../../lib/projectStore';
import { course, generation, placed, smallSchool } from '../testSchool';
import { AvailabilityFinder } from './AvailabilityFinder';

afterEach(cleanup);

test('a chosen slot lists who is free, filters the rows, and a name opens its grid', () => {
  projectStore.setState({
    institution: smallSchool({
      activities: [course('maths')],
      last_generation: generation([placed('maths', 0, 0, 0)]),
    }),
    loading: false,
  });
  const opened: string[] = [];
  render(<AvailabilityFinder onOpen={(kind, id) => opened.push(`${kind}:${id}`)} />);

  expect(
    screen
      .getAllByRole('row')
      .map((row) => row.lastElementChild?.textContent)
      .slice(2),
  ).toEqual(['5 h', '6 h']);
  expect(screen.getByTitle('Lundi 8h-9h : Mathématiques — 6A')).toBeTruthy();
  fireEvent.click(screen.getByTitle('Lundi 8h-9h — qui est libre ?'));
  const panel = screen.getByRole('region', { name: 'Libres le Lundi 8h-9h' });
  expect(within(panel).getByText('Enseignants libres (1)')).toBeTruthy();
  expect(within(panel).getByText('Classes libres (1)')).toBeTruthy();
  expect(within(panel).getByText('Salles libres (2)')).toBeTruthy();

  fireEvent.click(screen.getByRole('checkbox', { name: 'Ne garder que les lignes libres à ce créneau' }));
  expect(screen.queryByRole('button', { name: 'Awa Diallo' })).toBeNull();
  fireEvent.click(within(panel).getByRole('button', { name: 'Fermer' }));
  expect(screen.getByRole('button', { name: 'Awa Diallo' })).toBeTruthy();

  fireEvent.click(screen.getByRole('button', { name: 'Classes' }));
  fireEvent.click(screen.getByRole('button', { name: '6B' }));
  expect(opened).toEqual(['class:6b']);
});
