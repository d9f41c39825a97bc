import { readDecimal, largestWhole } from '../shared/numbers';

/**
 * The weekly hours typed in a level or exception cell: null for an empty cell (the entry goes),
 * else the whole part, at least 0 (0 removes the entry too).
 */
export function typedLevelHours(text: string): number | null {
  const value = readDecimal(text);
  if (text.trim() === '' || value === null) return null;
  return Math.min(largestWhole, Math.max(0, Math.trunc(value)));
}
