import type { ActivityBlock, BlockRelation } from '../../lib/documentTypes';
import { readDecimal } from '../shared/numbers';

export type Cutting = 'single' | 'equal' | 'custom';

export const relationLabels: readonly { value: BlockRelation; label: string }[] = [
  { value: 'DifferentDay', label: 'Jour différent (recommandé)' },
  { value: 'Free', label: 'Libre' },
  { value: 'AdjacentSameDay', label: 'Consécutif (même jour)' },
];

export const defaultCustomBlocks: ActivityBlock[] = [
  { duration: 2, relation: 'Free', locked_slot: null },
  { duration: 1, relation: 'DifferentDay', locked_slot: null },
];

/** The cutting an existing course is shown with. */
export function cuttingOf(blocks: readonly ActivityBlock[]): Cutting {
  if (blocks.length <= 1) return 'single';
  const equal = blocks.every(
    (block, index) =>
      block.duration === blocks[0].duration && (index === 0 || block.relation === 'DifferentDay'),
  );
  return equal ? 'equal' : 'custom';
}

/** A whole number of periods typed in a field, at least 1; 1 for an empty field, text or 0. */
export function wholeAtLeastOne(text: string): number {
  const value = readDecimal(text);
  if (value === null) return 1;
  return Math.max(1, Math.trunc(value));
}

export interface CuttingInput {
  cutting: Cutting;
  totalHours: string;
  sessionLength: string;
  customBlocks: readonly ActivityBlock[];
}

/**
 * The blocks a form makes. When a course is changed with a single or equal cutting, block i keeps
 * the lock of the course's block i when that block had the same duration.
 */
export function blocksOfForm(form: CuttingInput, previous: readonly ActivityBlock[] = []): ActivityBlock[] {
  if (form.cutting === 'custom') return form.customBlocks.map((block) => ({ ...block }));
  const total = wholeAtLeastOne(form.totalHours);
  const made: ActivityBlock[] =
    form.cutting === 'single'
      ? [{ duration: total, relation: 'Free', locked_slot: null }]
      : Array.from({ length: Math.floor(total / wholeAtLeastOne(form.sessionLength)) }, (_, index) => ({
          duration: wholeAtLeastOne(form.sessionLength),
          relation: index === 0 ? 'Free' : 'DifferentDay',
          locked_slot: null,
        }));
  return made.map((block, index) => {
    const before = previous[index];
    const keep = before !== undefined && before.duration === block.duration && before.locked_slot !== null;
    return keep ? { ...block, locked_slot: before.locked_slot } : block;
  });
}

export interface CuttingCheck {
  valid: boolean;
  /** The red text under custom blocks that do not add up. */
  sumError: string | null;
  /** "3 séance(s)", or the divisibility text, beside the equal cutting's length. */
  equalNote: string;
}

export function checkCutting(form: CuttingInput): CuttingCheck {
  const typed = readDecimal(form.totalHours);
  const total = wholeAtLeastOne(form.totalHours);
  const length = wholeAtLeastOne(form.sessionLength);
  const divisible = total % length === 0 && (typed === null || typed === total);
  const equalNote = divisible ? `${total / length} séance(s)` : 'le total doit être divisible par la durée';
  const sum = form.customBlocks.reduce((acc, block) => acc + block.duration, 0);
  const sumError =
    typed === sum ? null : `Le total des séances (${sum}h) doit être égal à ${form.totalHours}h.`;
  const valid = form.cutting === 'single' || (form.cutting === 'equal' ? divisible : sumError === null);
  return { valid, sumError, equalNote };
}

/** The question asked before a change removes locks, or null when no lock is lost. */
export function lockQuestion(
  previous: readonly ActivityBlock[],
  next: readonly ActivityBlock[],
): string | null {
  const locked = previous.filter((block) => block.locked_slot !== null).length;
  const kept = next.filter((block) => block.locked_slot !== null).length;
  if (locked === 0 || kept >= locked) return null;
  if (locked === 1) {
    return "Ce changement (nombre d'heures ou découpage des séances) va retirer le verrou de ce cours — il pourra être déplacé à la prochaine génération. Continuer ?";
  }
  return `Ce changement (nombre d'heures ou découpage des séances) va retirer le verrou de ${locked} séances de ce cours — elles pourront être déplacées à la prochaine génération. Continuer ?`;
}
