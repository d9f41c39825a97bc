import { commandClient, type ConstraintDraft } from '../../lib/commandClient';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { addFailed, changeFailed, confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import type { Lookups } from '../shared/lookups';
import { recordRuleSummary } from './recordRules';

/** Asks, then deletes one of the record's rules; `noun` names the rule in the question. */
export async function deleteRecordRule(
  constraint: Constraint,
  lookups: Lookups,
  noun = 'la contrainte',
): Promise<void> {
  if (!(await confirmDelete(`Supprimer ${noun} ${quotedName(recordRuleSummary(constraint.kind, lookups))}`)))
    return;
  void send(() => commandClient.deleteConstraint(constraint.id), deleteFailed);
}

/** Asks, then deletes one of the record's courses, called `name` in the question ("activité" without). */
export async function deleteCourse(activity: Activity, name: string | undefined): Promise<void> {
  if (!(await confirmDelete(`Supprimer l'activité ${quotedName(name ?? 'activité')}`))) return;
  void send(() => commandClient.deleteActivity(activity.id), deleteFailed);
}

/** Adds the rule, or changes `constraint` into it; true once the project holds it. */
export function saveRecordRule(constraint: Constraint | null, draft: ConstraintDraft): Promise<boolean> {
  return constraint
    ? send(() => commandClient.updateConstraint(constraint.id, draft), changeFailed)
    : send(() => commandClient.addConstraint(draft), addFailed);
}
