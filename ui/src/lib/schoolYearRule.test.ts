import { describe, expect, it } from 'vitest';

import { schoolYearProblem, schoolYearRule } from './schoolYearRule';

describe('schoolYearProblem', () => {
  it.each([
    ['2026-2027', null],
    ['', null],
    ['2'.repeat(232), null],
    ['2'.repeat(233), schoolYearRule],
    ['2'.repeat(283), schoolYearRule],
    [`${'2'.repeat(231)}é`, schoolYearRule], // 233 bytes: the accent counts twice
    ['20\u000026', schoolYearRule],
  ])('%j', (year, problem) => {
    expect(schoolYearProblem(year)).toBe(problem);
  });
});
