import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, test } from 'vitest';

import { levelSchools } from '../../documents/testing/levelSchools';
import { levelCells } from '../../documents/timetable/levelCells';
import { projectStore } from '../../lib/projectStore';
import { LevelOverview } from './LevelOverview';

beforeEach(() => projectStore.setState(projectStore.getInitialState()));
afterEach(cleanup);

test.each(levelSchools)('$name: every session in its own place on screen', (school) => {
  projectStore.setState({ institution: school.project, loading: false });
  const { container } = render(<LevelOverview levelId={school.levelId} levelName="Quatrième" />);
  const drawn = [...container.querySelectorAll<HTMLElement>('[data-level-course]')];
  expect(drawn).toHaveLength(school.sessions);
  // Rows: day names, class names, then one per period; a course spans as many as it lasts.
  const placed = (list: { row: number; span: number; title: string }[]) =>
    list.map(({ row, span, title }) => `${row}/${span}/${title}`).sort();
  expect(
    placed(
      drawn.map((element) => {
        const [, row, span] = /^(\d+) \/ span (\d+)$/.exec(element.style.gridRow) ?? [];
        return { row: Number(row), span: Number(span), title: element.title.split(' — ')[1] };
      }),
    ),
  ).toEqual(
    placed(
      levelCells(school.project, school.levelId).map((cell) => ({
        row: cell.period + 3,
        span: cell.duration,
        title: cell.title,
      })),
    ),
  );
  // No two courses share a column at one period.
  const taken = new Set<string>();
  for (const element of drawn) {
    const [, row, span] = /^(\d+) \/ span (\d+)$/.exec(element.style.gridRow) ?? [];
    for (let covered = Number(row); covered < Number(row) + Number(span); covered++) {
      const key = `${covered}:${element.style.gridColumn}`;
      expect(taken.has(key)).toBe(false);
      taken.add(key);
    }
  }
  expect(screen.getAllByText('Lundi')).toHaveLength(1);
});

test('a level without classes, or without a timetable, says so', () => {
  const [school] = levelSchools;
  projectStore.setState({ institution: { ...school.project, last_generation: null }, loading: false });
  const { rerender } = render(<LevelOverview levelId={school.levelId} levelName="Quatrième" />);
  expect(screen.getByText("Aucun emploi du temps généré pour l'instant.")).toBeTruthy();
  rerender(<LevelOverview levelId="nowhere" levelName="Cinquième" />);
  expect(screen.getByText("Ce niveau n'a aucune classe pour l'instant.")).toBeTruthy();
});
