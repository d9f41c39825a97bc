import type { Institution, PlacedActivity } from '../../lib/documentTypes';

export type LockScope = 'all' | 'class' | 'teacher' | 'room';

export const lockScopes: ReadonlyArray<{ key: LockScope; label: string }> = [
  { key: 'all', label: 'Tout' },
  { key: 'class', label: 'Par classe' },
  { key: 'teacher', label: 'Par enseignant' },
  { key: 'room', label: 'Par salle' },
];

export interface ConcernedPlacements {
  total: number;
  locked: number;
}

/**
 * The placed sessions a bulk lock would touch, chosen as the backend chooses them: a class takes
 * its own courses, its subgroups' and those of the option groups it belongs to, not its level's.
 */
export function concernedPlacements(
  project: Institution,
  scope: LockScope,
  ids: ReadonlySet<string>,
): PlacedActivity[] {
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const sets = new Map(project.student_sets.map((set) => [set.id, set]));
  return (project.last_generation?.placements ?? []).filter((placement) => {
    const activity = activities.get(placement.activity_id);
    if (!activity) return false;
    switch (scope) {
      case 'all':
        return true;
      case 'teacher':
        return activity.teacher_ids.some((id) => ids.has(id));
      case 'room':
        return (
          (placement.room_id !== null && ids.has(placement.room_id)) ||
          (activity.room_id !== null && ids.has(activity.room_id))
        );
      case 'class':
        return activity.student_set_ids.some((setId) => {
          if (ids.has(setId)) return true;
          const set = sets.get(setId);
          if (!set) return false;
          return (
            set.member_class_ids.some((id) => ids.has(id)) ||
            (set.parent_id !== null && ids.has(set.parent_id))
          );
        });
    }
  });
}

/** How many of the concerned placements there are, and how many are locked already. */
export function lockCounts(project: Institution, placements: readonly PlacedActivity[]): ConcernedPlacements {
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const locked = placements.filter(
    (p) => activities.get(p.activity_id)?.blocks[p.block_index]?.locked_slot != null,
  ).length;
  return { total: placements.length, locked };
}
