/**
 * The placed share of a generation as the pages show it: the score rounded to a whole percent
 * (halves up), and at most 99 while a session is unplaced, so "100 %" never shows over a gap.
 */
export function placedPercent(score: number, unplacedCount: number): number {
  const percent = Math.floor(score + 0.5);
  return unplacedCount > 0 ? Math.min(percent, 99) : percent;
}
