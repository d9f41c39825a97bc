import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';

import type { StudentSet } from '../lib/documentTypes';
import { makeProject } from '../lib/fakeHost';
import { projectStore } from '../lib/projectStore';
import { ImportTimetablePage } from './ImportTimetablePage';

afterEach(cleanup);

const set = (
  id: string,
  name: string,
  level: StudentSet['level'],
  parent_id: string | null = null,
): StudentSet => ({
  id,
  name,
  parent_id,
  level,
  student_count: 0,
  member_class_ids: [],
  vacation_id: null,
});

const mode = (name: string) => screen.getByRole('button', { name });

test('opens on several files; the one-class mode needs a class and offers only those of the chosen level', () => {
  projectStore.setState({ institution: makeProject(), loading: false });
  render(<ImportTimetablePage />);
  expect(mode('Plusieurs fichiers PDF ou Excel').getAttribute('aria-pressed')).toBe('true');
  expect(screen.getByRole('button', { name: /Cliquer pour choisir les fichiers/ })).toBeTruthy();

  fireEvent.click(mode('Classe par classe'));
  expect(screen.getByText('Aucune classe créée')).toBeTruthy();
  expect(screen.queryByRole('button', { name: 'Suivant' })).toBeNull();
  cleanup();

  projectStore.setState({
    institution: makeProject({
      student_sets: [
        set('y6', 'Sixième', 'Year'),
        set('a', '6e A', 'Class', 'y6'),
        set('free', 'CI', 'Class'),
      ],
    }),
  });
  render(<ImportTimetablePage />);
  fireEvent.click(mode('Classe par classe'));
  expect(screen.getByText("Choisissez d'abord un niveau ci-dessus.")).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Sixième' }));
  const classes = screen.getByRole('group', { name: 'Classes' });
  expect([...classes.querySelectorAll('button')].map((button) => button.textContent)).toEqual(['6e A']);
  const next = screen.getByRole('button', { name: 'Suivant' }) as HTMLButtonElement;
  expect(next.disabled).toBe(true);
  fireEvent.click(screen.getByRole('button', { name: '6e A' }));
  fireEvent.click(next);
  expect(
    screen.getByText('Excel (.xlsx), Word (.docx) ou PDF, exporté par PLANETE ou un autre outil.', {
      exact: false,
    }),
  ).toBeTruthy();

  // The one-class state survives a visit to the Word mode.
  fireEvent.click(mode('Document Word complet (plusieurs classes)'));
  fireEvent.click(mode('Classe par classe'));
  expect(screen.getByRole('button', { name: /Cliquer pour choisir un fichier/ })).toBeTruthy();
});
