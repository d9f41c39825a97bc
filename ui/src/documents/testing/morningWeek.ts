import type { TimeGrid } from '../../lib/documentTypes';

/** For tests: a morning of four periods with a break after the second, over the first `days` days. */
export function morningWeek(days: number): TimeGrid {
  return {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'].slice(0, days),
    periods: [
      { label: '8h-9h', is_break: false },
      { label: '9h-10h', is_break: false },
      { label: '10h-10h15', is_break: true },
      { label: '10h15-11h15', is_break: false },
      { label: '11h15-12h15', is_break: false },
    ],
  };
}
