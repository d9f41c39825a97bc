/*
 * Both tests are pure comparisons of units out and rule debt, the first gating rebuild rounds, the
 * second letting a full tie go to the rebuilt week.
 */
#include "scheduler/generation/debt_rounds.hpp"

namespace vorne::scheduler {

bool rebuilds_around_debt(const RebuildStanding& week, bool displacement_flat) {
  if (week.debt == 0) return false;
  return week.unplaced == 0 || (displacement_flat && week.unplaced <= kRebuiltWhileOut);
}

bool rebuilt_week_replaces(const RebuildStanding& rebuilt, const RebuildStanding& kept) {
  if (rebuilt.unplaced != kept.unplaced) return rebuilt.unplaced < kept.unplaced;
  return rebuilt.debt <= kept.debt;
}

}  // namespace vorne::scheduler
