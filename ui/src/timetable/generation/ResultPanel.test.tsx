import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { course, generation, placed, smallSchool } from '../testSchool';
import { ResultPanel } from './ResultPanel';

afterEach(cleanup);

const none = { teachers: 0, classes: 0, gaps: 0, preferences: 0 };

test('each quality bar is filled to the figure beside it, whatever the fault counts say', async () => {
  installFakeHost({
    count_timetable_faults: () => ({ ...none, gaps: 17, preferences: 3, hard: none }),
  });
  const project = smallSchool({ activities: [course('maths')] });
  const result = {
    ...generation([placed('maths', 0, 0, 0)]),
    // Half full, nearly empty, empty and full: a bar drawn from the counts or always full fails.
    quality_breakdown: { teachers: 50, classes: 100, gaps: 15, preferences: 0 },
  };
  render(
    <ResultPanel
      project={project}
      result={result}
      replaced={null}
      onKeepPrevious={() => {}}
      onClose={() => {}}
      onOpenProblems={() => {}}
    />,
  );
  const tiles = screen.getByTestId('quality-tiles');
  await waitFor(() => expect(within(tiles).getByText('17 écart(s) aux contraintes souples')).toBeTruthy());
  const shown = [...tiles.children].map((tile) => ({
    text: tile.textContent,
    fill: (tile.querySelector('[data-testid="quality-bar"] > div') as HTMLElement).style.width,
  }));
  expect(shown).toEqual([
    { text: 'Enseignants50 %aucun écart', fill: '50%' },
    { text: 'Classes100 %aucun écart', fill: '100%' },
    { text: 'Trous15 %17 écart(s) aux contraintes souples', fill: '15%' },
    { text: 'Préférences0 %3 écart(s) aux contraintes souples', fill: '0%' },
  ]);
});
