import type { Teacher } from '../../lib/documentTypes';

/** A teacher's assigned hours against the official ones: positive is an overload. */
export function loadDifference(assigned: number, teacher: Teacher): number | null {
  return teacher.official_hours === null ? null : assigned - teacher.official_hours;
}

/** "+2h (surcharge)" in red, "-2h (sous-charge)" in amber, nothing when balanced. */
export function differenceText(difference: number | null): { text: string; over: boolean } | null {
  if (difference === null || difference === 0) return null;
  return difference > 0
    ? { text: `+${difference}h (surcharge)`, over: true }
    : { text: `${difference}h (sous-charge)`, over: false };
}
