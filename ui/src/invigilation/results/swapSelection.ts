import type { SurveillanceAssignment, SurveillantKind } from '../../lib/documentTypes';

/** One assignment: who invigilates which session. */
export interface AssignmentRef {
  sessionId: string;
  kind: SurveillantKind;
  id: string;
}

export function refOf(assignment: SurveillanceAssignment): AssignmentRef {
  return {
    sessionId: assignment.session_id,
    kind: assignment.surveillant_kind,
    id: assignment.surveillant_id,
  };
}

export function sameRef(a: AssignmentRef | null, b: AssignmentRef): boolean {
  return a !== null && a.sessionId === b.sessionId && a.kind === b.kind && a.id === b.id;
}

/**
 * A click on a chip: the first selects it, the same one again clears the selection, another one
 * asks for the swap of the two (the selected one first) and clears the selection.
 */
export function clickChip(
  selected: AssignmentRef | null,
  clicked: AssignmentRef,
): { selected: AssignmentRef | null; swap: [AssignmentRef, AssignmentRef] | null } {
  if (selected === null) return { selected: clicked, swap: null };
  if (sameRef(selected, clicked)) return { selected: null, swap: null };
  return { selected: null, swap: [selected, clicked] };
}
