import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test } from 'vitest';

import type { Institution } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { followUpSchool } from '../../lib/followUp/followUpFixture';
import { projectStore } from '../../lib/projectStore';
import { Dashboard } from './Dashboard';

beforeEach(() => projectStore.setState(projectStore.getInitialState(), true));
afterEach(cleanup);

/** The page on a project, with every navigation it asks for written down. */
function show(institution: Institution, scheduleStale = false) {
  projectStore.setState({ institution, scheduleStale });
  const asked: string[] = [];
  render(
    <Dashboard onNavigate={(page) => asked.push(page)} onOpenTeacher={(id) => asked.push(`teacher ${id}`)} />,
  );
  return asked;
}

const link = (name: string) => screen.getByRole('button', { name });
const cardTitles = () => screen.getAllByRole('region').map((region) => region.getAttribute('aria-label'));

describe('Dashboard', () => {
  // One overloaded teacher (Ndiaye teaches 2 hours for 1 declared), a generation, a calendar.
  const school = () => {
    const base = followUpSchool();
    return {
      ...base,
      teachers: base.teachers.map((teacher) => ({
        ...teacher,
        official_hours: teacher.id === 't-ndiaye' ? 1 : null,
      })),
    };
  };

  test('draws its cards in order, and every link goes where it says', () => {
    const asked = show(school());
    expect(cardTitles()).toEqual([
      'Alertes',
      'Emploi du temps',
      'Établissement',
      'Quantum horaire',
      'Charge horaire',
      'Accès rapides',
    ]);
    for (const name of [
      'Gérer la journée',
      'Voir la fiche',
      'Voir',
      'Modifier',
      "Voir l'analyse détaillée",
      'Voir le détail',
    ]) {
      fireEvent.click(link(name));
    }
    const shortcuts = within(screen.getByRole('region', { name: 'Accès rapides' }));
    expect(shortcuts.getAllByRole('button').map((button) => button.textContent)).toEqual([
      'Enseignants',
      'Matières',
      'Salles',
      'Classes & groupes',
      'Activités',
      'Emploi du temps',
    ]);
    for (const button of shortcuts.getAllByRole('button')) fireEvent.click(button);
    expect(asked).toEqual([
      'attendance',
      'teacher t-ndiaye',
      'timetable',
      'settings',
      'attendance',
      'teachers',
      'teachers',
      'subjects',
      'rooms',
      'classes',
      'activities',
      'timetable',
    ]);
  });

  test('a school without generation, calendar or declared hours shows what each empty source gives', () => {
    const asked = show(makeProject({ name: 'CEM de Mbour' }), true);
    expect(cardTitles()).toEqual(['Emploi du temps', 'Établissement', 'Quantum horaire', 'Accès rapides']);
    expect(screen.getByText('Aucun emploi du temps généré pour le moment.')).toBeTruthy();
    expect(
      screen.getByText(
        "Calendrier scolaire non configuré — définissez les dates de l'année pour activer le suivi.",
      ),
    ).toBeTruthy();
    expect(screen.getByTestId('today-figures').textContent).toBe(
      '0Cours prévus0Absences0Rattrapages0Annulés',
    );
    expect(screen.getAllByText('—')).toHaveLength(3); // director, address, phone
    fireEvent.click(link('Générer maintenant'));
    expect(asked).toEqual(['timetable']);
  });
});
