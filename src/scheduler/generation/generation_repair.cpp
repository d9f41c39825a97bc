/*
 * Makes room for unplaced sessions by lifting a randomly chosen placed one and offering the freed
 * space to a random unplaced target. An iteration lifts, places the target, tries to resettle the
 * lifted session, then checks the sessions left behind. It ends with the exchange kept or with
 * everything put back, so the number of placed sessions never drops. The model, `placements` and
 * `unplaced` describe one timetable and must agree again whenever an iteration returns.
 */
#include "scheduler/generation/generation_repair.hpp"

#include <algorithm>

#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {
namespace {

// A lock is bound to its own slot, so an unplaced one is never a target for an exchange.
std::vector<std::size_t> eligible_unplaced(const std::vector<Occurrence>& occurrences,
                                           const std::vector<std::size_t>& unplaced) {
  std::vector<std::size_t> eligible;
  for (std::size_t index : unplaced) {
    if (!occurrences[index].lock) eligible.push_back(index);
  }
  return eligible;
}

// Locked sessions and option-group sessions never move.
std::vector<std::size_t> movable_positions(const std::vector<Occurrence>& occurrences,
                                           const std::vector<Placement>& placements) {
  std::vector<std::size_t> movable;
  for (std::size_t position = 0; position < placements.size(); ++position) {
    const Occurrence& occurrence = occurrences[placements[position].occurrence_index];
    // Holds positions in `placements`, not occurrence indexes; they go stale as soon as an entry
    // is erased, so the list is rebuilt in each iteration.
    if (!occurrence.lock && !occurrence.group) movable.push_back(position);
  }
  return movable;
}

std::vector<model::TimeSlot> repair_candidates(const SchedulingModel& model,
                                               const std::vector<Occurrence>& occurrences,
                                               const std::vector<Placement>& placements,
                                               std::size_t occurrence_index,
                                               GenerationRandom& random) {
  // A session whose option-group partner is already placed has one candidate, the partner's start,
  // and no random number is drawn for it.
  if (auto partner = group_partner_start(occurrences, placements, occurrence_index)) {
    return {*partner};
  }
  const ActivityRef& activity = model.activity(occurrences[occurrence_index].activity_index);
  return candidate_slots(model, occurrences, placements, occurrence_index, activity, random);
}

void repair_iteration(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                      std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                      std::size_t target, GenerationRandom& random) {
  const std::vector<std::size_t> movable = movable_positions(occurrences, placements);
  if (movable.empty()) return;
  const std::size_t position = movable[random.below(movable.size())];
  // A copy, because `placements` may reallocate on the push below while the old slot is still
  // needed to undo the exchange.
  const Placement lifted = placements[position];
  const Occurrence& lifted_occurrence = occurrences[lifted.occurrence_index];
  const ActivityRef& lifted_activity = model.activity(lifted_occurrence.activity_index);
  // From here the model lacks the lifted session while `placements` still lists it at `position`;
  // each way out below has to settle that difference.
  unplace_occurrence(model, lifted_activity, lifted_occurrence.duration, lifted.day, lifted.period,
                     lifted.room);

  const Occurrence& occurrence = occurrences[target];
  const ActivityRef& activity = model.activity(occurrence.activity_index);
  const Index group = model.group_index(occurrence.group);
  const auto pick =
      pick_feasible_candidate(repair_candidates(model, occurrences, placements, target, random),
                              model, activity, occurrence, group);
  if (!pick) {
    // Back to the very slot and room it left. The group is kNone because only sessions without a
    // group are movable.
    place_occurrence(model, lifted_activity, lifted_occurrence.duration, lifted.day, lifted.period,
                     lifted.room, kNone);
    return;
  }
  place_occurrence(model, activity, occurrence.duration, pick->day, pick->period, pick->room,
                   group);
  // Appended at the end, which keeps `position` valid and lets the undo remove it with a single
  // pop.
  placements.push_back({pick->day, pick->period, target, pick->room});

  // The lifted session's old slot is among its candidates, so it may go straight back.
  const auto back =
      pick_feasible_candidate(candidate_slots(model, occurrences, placements,
                                              lifted.occurrence_index, lifted_activity, random),
                              model, lifted_activity, lifted_occurrence, kNone);
  if (back) {
    place_occurrence(model, lifted_activity, lifted_occurrence.duration, back->day, back->period,
                     back->room, kNone);
  }
  // Leaving its slot must not break a rule for the sessions left beside it. They are judged once
  // the exchange is made, since the unplaced session often fills the very periods it left.
  const bool stayed = back && back->day == lifted.day && back->period == lifted.period;
  // `position` is skipped because its entry still shows the old slot, which the lifted session no
  // longer holds. A session that went straight back has left nothing behind, so no test is needed.
  if (!stayed && !removal_keeps_rules(model, occurrences, placements, {lifted}, {position})) {
    if (back) {
      unplace_occurrence(model, lifted_activity, lifted_occurrence.duration, back->day,
                         back->period, back->room);
    }
    // The target must come out before the lifted session returns, since it may hold the same
    // periods or room.
    unplace_occurrence(model, activity, occurrence.duration, pick->day, pick->period, pick->room);
    placements.pop_back();
    place_occurrence(model, lifted_activity, lifted_occurrence.duration, lifted.day, lifted.period,
                     lifted.room, kNone);
    return;
  }
  // Done only once the exchange stands, so the earlier returns leave the unplaced list untouched.
  std::erase(unplaced, target);
  // Without a new slot the two sessions trade roles: with 3 and 7 unplaced, target 3 and lifted
  // 12, the list becomes 7, 12. The total is no better, but the next iteration starts from a
  // different arrangement.
  if (!back) {
    placements.erase(placements.begin() + static_cast<std::ptrdiff_t>(position));
    unplaced.push_back(lifted.occurrence_index);
    return;
  }
  placements[position] = {back->day, back->period, lifted.occurrence_index, back->room};
}

}  // namespace

void eject_and_repair(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                      std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                      GenerationRandom& random) {
  // Fixed before the loop, so sessions added to the list later do not extend it: 3 unplaced
  // sessions allow at most 12 iterations, fewer if the cap is lower, and none allow zero.
  const std::size_t budget = std::min(4 * unplaced.size(), kMaxRepairIterations);
  for (std::size_t iteration = 0; iteration < budget; ++iteration) {
    // Recomputed each time, since an iteration may place its target or put the lifted session on
    // the list.
    const std::vector<std::size_t> eligible = eligible_unplaced(occurrences, unplaced);
    if (eligible.empty()) return;
    const std::size_t target = eligible[random.below(eligible.size())];
    repair_iteration(occurrences, model, placements, unplaced, target, random);
  }
}

}  // namespace vorne::scheduler
