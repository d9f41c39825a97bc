import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';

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

test('the first rows are drawn at once, a later row once it comes near the view', () => {
  // A stand-in for the browser's observer: each row waits until the test says it is in view.
  const observed: { element: Element; report: IntersectionObserverCallback }[] = [];
  class FakeObserver {
    constructor(private report: IntersectionObserverCallback) {}
    observe(element: Element) {
      observed.push({ element, report: this.report });
    }
    disconnect() {}
  }
  vi.stubGlobal('IntersectionObserver', FakeObserver);
  // A window 1,000 pixels high shows 38 rows.
  vi.stubGlobal('innerHeight', 1000);
  try {
    const school = smallSchool({
      activities: [course('late', { teacher_ids: ['t44'] })],
      last_generation: generation([placed('late', 0, 0, 0)]),
    });
    // Enough teachers that the last ones lie past the rows drawn at once.
    school.teachers = Array.from({ length: 45 }, (_, index) => ({
      ...school.teachers[0],
      id: `t${index}`,
      name: `Enseignant ${String(index).padStart(2, '0')}`,
    }));
    projectStore.setState({ institution: school, loading: false });
    render(<AvailabilityFinder onOpen={() => {}} />);

    // A drawn row has a square for each of the six periods; a later row has its name and hours, the
    // squares wait.
    const squaresOf = (name: string) =>
      within(screen.getByRole('button', { name }).closest('tr') as HTMLElement).queryAllByTitle(
        /^(Lundi|Mardi) /,
      );
    expect(squaresOf('Enseignant 00')).toHaveLength(6);
    expect(squaresOf('Enseignant 37')).toHaveLength(6);
    expect(squaresOf('Enseignant 38')).toHaveLength(0);
    expect(squaresOf('Enseignant 44')).toHaveLength(0);
    expect(screen.queryByTitle('Lundi 8h-9h : Mathématiques — 6A')).toBeNull();

    const late = observed.find(({ element }) => element.textContent?.includes('Enseignant 44'));
    expect(late).toBeDefined();
    act(() =>
      late!.report(
        [{ isIntersecting: true, target: late!.element } as unknown as IntersectionObserverEntry],
        {} as IntersectionObserver,
      ),
    );
    expect(squaresOf('Enseignant 44')).toHaveLength(6);
    expect(screen.getByTitle('Lundi 8h-9h : Mathématiques — 6A')).toBeTruthy();
  } finally {
    vi.unstubAllGlobals();
  }
});
