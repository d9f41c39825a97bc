import { describe, expect, it } from 'vitest';

import { calendarDays, calendarStart, cellTaken, startHour } from './calendarModel';
import { examSchool, session } from '../testing/examSchool';

describe('calendar dialog', () => {
  const grid = (days: string[]) => examSchool({ time_grid: { days, periods: [] } });

  it('keeps the days named exactly as the grid names them, or all without a grid', () => {
    // 2026-03-13 is a Friday.
    expect(calendarDays(grid(['Lundi', 'Vendredi']), '2026-03-13', 1).map((d) => d.date)).toEqual([
      '2026-03-13',
      '2026-03-16',
    ]);
    expect(calendarDays(grid(['LUNDI', 'VENDREDI']), '2026-03-13', 1)).toEqual([]);
    expect(calendarDays(grid([]), '2026-03-13', 2)).toHaveLength(14);
  });

  it('takes the cells an exam starts in or still covers', () => {
    const sessions = [
      session('a', { start_time: '08:00', duration_hours: 2 }),
      session('b', { start_time: '14:30', duration_hours: 1 }),
    ];
    const taken = [7, 8, 9, 10, 14, 15].map((hour) => cellTaken(sessions, '2026-03-09', hour));
    expect(taken).toEqual([false, true, true, false, true, false]);
    expect(startHour(session('c', { start_time: '08:30' }))).toBe(8);
  });

  it('starts at the first exam date, or today in UTC', () => {
    expect(calendarStart([session('a', { date: '2026-03-10' }), session('b', { date: '2026-03-09' })])).toBe(
      '2026-03-09',
    );
    expect(calendarStart([], new Date(Date.UTC(2026, 0, 2, 23)))).toBe('2026-01-02');
  });
});
