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

test('a row draws its squares once it comes near the view', () => {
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
  try {
    projectStore.setState({
      institution: smallSchool({
        activities: [course('maths')],
        last_generation: generation([placed('maths', 0, 0, 0)]),
      }),
      loading: false,
    });
    render(<AvailabilityFinder onOpen={() => {}} />);
    expect(screen.queryByTitle('Lundi 8h-9h : Mathématiques — 6A')).toBeNull();
    // The free hours and the name are there before the squares.
    expect(screen.getByRole('button', { name: 'Awa Diallo' })).toBeTruthy();

    const first = observed[0];
    act(() =>
      first.report(
        [{ isIntersecting: true, target: first.element } as unknown as IntersectionObserverEntry],
        {} as IntersectionObserver,
      ),
    );
    expect(screen.getByTitle('Lundi 8h-9h : Mathématiques — 6A')).toBeTruthy();
    expect(within(first.element as HTMLElement).getAllByRole('cell')).toHaveLength(8);
  } finally {
    vi.unstubAllGlobals();
  }
});
