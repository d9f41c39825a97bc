import { expect, test } from 'vitest';

import { holidayProblems, yearBoundsProblem } from './calendarChecks';

// The backend's calendar commands answer the same texts for the same dates.
test.each([
  { start: '2026-10-05', end: '2027-07-10', problem: null },
  { start: '2026-10-05', end: '2026-10-05', problem: null },
  { start: '', end: '2026-10-05', problem: null },
  {
    start: '2027-07-10',
    end: '2026-10-05',
    problem: '« Fin du programme » (05/10/2026) ne peut pas précéder « Début des cours » (10/07/2027).',
  },
])('year bounds $start → $end', ({ start, end, problem }) =>
  expect(yearBoundsProblem(start, end)).toBe(problem),
);

test.each([
  { label: 'Noël', start: '2026-12-20', end: '2027-01-04', problems: [] },
  { label: 'Tabaski', start: '2027-05-17', end: '2027-05-17', problems: [] },
  {
    label: 'Noël',
    start: '2026-12-31',
    end: '2026-12-20',
    problems: ['« Au » (20/12/2026) ne peut pas précéder « Du » (31/12/2026).'],
  },
  {
    label: '  ',
    start: '',
    end: '',
    problems: ['« Libellé » est obligatoire.', '« Du » est obligatoire.', '« Au » est obligatoire.'],
  },
])('a holiday "$label" from $start to $end', ({ label, start, end, problems }) =>
  expect(holidayProblems(label, start, end)).toEqual(problems),
);
