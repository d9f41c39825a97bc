import { countOf } from '../shared/numbers';

/**
 * The weekly hours typed in a level or exception cell: null for an empty cell (the entry goes;
 * 0 removes it too), the whole number typed, or "invalid" for anything a subject cannot hold
 * (below 0, a fraction, text): that is refused, never read as "no hours".
 */
export function typedLevelHours(text: string): number | null | 'invalid' {
  if (text.trim() === '') return null;
  return countOf(text) ?? 'invalid';
}
