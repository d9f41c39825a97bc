/*
 * Tries to place the unplaced sessions by pushing others out, until none is left, the deadline
 * passes or the run is cancelled. An iteration draws one unplaced session at random, prices its
 * feasible starts and takes the cheapest, sending the sessions in the way back to the unplaced
 * list; with no feasible start it may eject a related session instead. Tabu marks and move counts
 * make it dearer to undo recent moves, which discourages going in circles. The model and the
 * placement list must change together, and the caller's lists end with the fewest unplaced
 * sessions reached.
 */
#include "scheduler/generation_search.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "scheduler/feasibility.hpp"
#include "scheduler/generation_candidates.hpp"
#include "scheduler/generation_removal.hpp"
#include "scheduler/placement.hpp"
#include "scheduler/room_choice.hpp"

namespace vorne::scheduler {
namespace {

// Tied to the weights in cost_of: the random part stays below 10, while a gap cost of 1 already
// adds 15 and a conflict 100.
constexpr std::uint64_t kCheapEnough = 10;  // no idle period, no conflict, no tabu: stop looking

// One priced start for the target. The positions hold only until the placement list changes, so a
// candidate must be used before any other move.
struct Candidate {
  std::uint64_t cost = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;
  std::vector<std::size_t> conflicts;  // positions in the Placement list, ascending
};

bool shares(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](Index x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

bool any_relation(const model::Activity& activity, bool (*test)(model::BlockRelation)) {
  return std::any_of(activity.blocks.begin(), activity.blocks.end(),
                     [&](const model::ActivityBlock& block) { return test(block.relation); });
}

// Works directly on the caller's model and lists. Between iterations the model holds exactly the
// sessions in the placement list, and a displaced or ejected session goes to the unplaced list.
class Search {
 public:
  Search(const model::Institution& project, const std::vector<Occurrence>& occurrences,
         SchedulingModel& model, std::vector<Placement>& placements,
         std::vector<std::size_t>& unplaced, GenerationRandom& random)
      : project_(project),
        occurrences_(occurrences),
        model_(model),
        placements_(placements),
        unplaced_(unplaced),
        random_(random),
        best_placements_(placements),
        best_unplaced_(unplaced) {}

  void iterate() {
    // Needs a non-empty unplaced list, which the loop in displacement_search guarantees.
    const std::size_t target = unplaced_[random_.below(unplaced_.size())];
    const auto best = cheapest_candidate(target);
    if (best) {
      move_to(target, *best);
    } else {
      eject_related(target);
    }
    ++iteration_;
  }

  // Ejections can leave more sessions unplaced than the best state had. In that case the saved
  // lists come back and the model is rebuilt from the project, then refilled from them; on a tie
  // the current state stays.
  void finish() {
    if (unplaced_.size() <= best_unplaced_.size()) return;
    placements_ = best_placements_;
    unplaced_ = best_unplaced_;
    model_ = build_scheduling_model(project_);
    for (const Placement& placement : placements_) put(placement);
  }

  std::uint64_t iteration() const { return iteration_; }

 private:
  const ActivityRef& activity_of(std::size_t occurrence) const {
    return model_.activity(occurrences_[occurrence].activity_index);
  }
  void put(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    place_occurrence(model_, activity_of(p.occurrence_index), o.duration, p.day, p.period, p.room,
                     model_.group_index(o.group));
  }
  void take(const Placement& p) {
    unplace_occurrence(model_, activity_of(p.occurrence_index),
                       occurrences_[p.occurrence_index].duration, p.day, p.period, p.room);
  }
  // The mark is the iteration number at which the ban ends, so marks expire by comparison and need
  // no removal. A session marked at iteration 20 with a draw of 0 gets 29, and cost_of penalises
  // that start up to iteration 27.
  void mark_tabu(const Placement& p) {
    tabu_[{p.occurrence_index, p.day, p.period}] = iteration_ + 9 + random_.below(8);
  }

  std::vector<model::TimeSlot> candidates_for(std::size_t target) {
    const Occurrence& occurrence = occurrences_[target];
    const model::Activity& activity = project_.activities[occurrence.activity_index];
    std::vector<model::TimeSlot> slots;
    // A grouped session whose partner is already placed has a single possible start, the
    // partner's.
    if (auto partner = group_partner_start(occurrences_, placements_, target)) {
      slots = {*partner};
    } else if (any_relation(activity, [](model::BlockRelation r) {
                 return r == model::BlockRelation::AdjacentSameDay;
               })) {
      slots =
          candidate_slots(model_, occurrences_, placements_, target, activity_of(target), random_);
    } else {
      slots = non_break_slots(model_, days_of_other_blocks(target));
    }
    // The shuffle matters because cheapest_candidate keeps the first of equal costs and may stop
    // early; a fixed order would favour the same slots.
    random_.shuffle(slots);
    return slots;
  }

  // Days of the activity's other blocks, only when its blocks are tied to each other by day.
  std::vector<bool> days_of_other_blocks(std::size_t target) const {
    const Occurrence& occurrence = occurrences_[target];
    std::vector<bool> days(model_.days(), false);
    const model::Activity& activity = project_.activities[occurrence.activity_index];
    // One tied block is enough to make the days count for the whole activity; when all are free,
    // every day stays false.
    if (!any_relation(activity,
                      [](model::BlockRelation r) { return r != model::BlockRelation::Free; })) {
      return days;
    }
    for (const Placement& placement : placements_) {
      const Occurrence& other = occurrences_[placement.occurrence_index];
      if (other.activity_index == occurrence.activity_index &&
          other.block_index != occurrence.block_index && placement.day < days.size()) {
        days[placement.day] = true;
      }
    }
    return days;
  }

  // Overlap in time is checked by the caller. Two sessions of the same group may share sets but
  // not a teacher. A room counts here only when the target's room is fixed; other room choices are
  // left to feasible_room.
  bool conflicts_with(std::size_t target, const Placement& placement) const {
    const Occurrence& occurrence = occurrences_[target];
    const Occurrence& other = occurrences_[placement.occurrence_index];
    const ActivityRef& activity = activity_of(target);
    const ActivityRef& other_activity = activity_of(placement.occurrence_index);
    if (shares(activity.teachers, other_activity.teachers)) return true;
    const bool same_group = occurrence.group && other.group && *occurrence.group == *other.group;
    if (!same_group && shares(other_activity.occupied_sets, activity.occupied_sets)) return true;
    // Without the test against kNone, two sessions without a room would seem to compete for one.
    return activity.fixed_room != kNone && placement.room == activity.fixed_room;
  }

  // Answers none when a locked or grouped session is in the way, since those are not displaced; an
  // empty list means that nothing has to move.
  std::optional<std::vector<std::size_t>> movable_conflicts(std::size_t target, std::uint64_t day,
                                                            std::uint64_t start) const {
    const std::uint64_t end = start + occurrences_[target].duration;
    std::vector<std::size_t> conflicts;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& p = placements_[position];
      const Occurrence& other = occurrences_[p.occurrence_index];
      // Both spans exclude their end. A target at period 2 lasting 2 covers 2 and 3, so a session
      // starting at 4 does not overlap, while one at 1 lasting 2 does.
      const bool overlaps = p.day == day && p.period < end && start < p.period + other.duration;
      if (!overlaps || !conflicts_with(target, p)) continue;
      if (other.lock || other.group) return std::nullopt;
      conflicts.push_back(position);
    }
    return conflicts;
  }

  // The room of a feasible start once the conflicts are lifted, or none when it is infeasible.
  std::optional<Index> feasible_room(std::size_t target, std::uint64_t day, std::uint64_t start,
                                     const std::vector<std::size_t>& conflicts) {
    const Occurrence& occurrence = occurrences_[target];
    const ActivityRef& activity = activity_of(target);
    // The conflicts leave the model but stay in the placement list, so their positions remain
    // valid for the rule check and for putting them back.
    std::vector<Placement> lifted;
    for (std::size_t position : conflicts) {
      lifted.push_back(placements_[position]);
      take(placements_[position]);
    }
    const Index room = pick_preferred_room(model_, activity, day, start, occurrence.duration);
    const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
    // Having no room is acceptable only for an activity that names none.
    const bool feasible = !(room == kNone && names_rooms) &&
                          can_place(model_, activity, occurrence.duration, day, start, room,
                                    model_.group_index(occurrence.group)) &&
                          removal_keeps_rules(model_, occurrences_, placements_, lifted, conflicts);
    // Put back whether or not the start is feasible: this is a trial, and the next slot must be
    // tested against the unchanged model.
    for (std::size_t position : conflicts) put(placements_[position]);
    if (!feasible) return std::nullopt;
    return room;
  }

  // A gap cost of 1, a draw of 4 and one conflict displaced twice before give 15 + 4 + 100 + 20 =
  // 139. The draw varies the choice between starts of similar price.
  std::uint64_t cost_of(std::size_t target, const SpanTable& spans, std::uint64_t day,
                        std::uint64_t start, const std::vector<std::size_t>& conflicts) {
    std::uint64_t cost = 15ULL * gap_cost(spans, day, start, occurrences_[target].duration);
    cost += random_.below(10);
    cost += 100ULL * conflicts.size();
    for (std::size_t position : conflicts) {
      const auto count = move_counts_.find(placements_[position].occurrence_index);
      if (count != move_counts_.end()) cost += 10ULL * count->second;
    }
    const auto mark = tabu_.find({target, day, start});
    // A penalty rather than a ban: a tabu start can still win when the others are infeasible or
    // dearer.
    if (mark != tabu_.end() && mark->second > iteration_ + 1) cost += 1000;
    return cost;
  }

  std::optional<Candidate> cheapest_candidate(std::size_t target) {
    const std::vector<model::TimeSlot> slots = candidates_for(target);
    // Read once, with the conflicts still in place, so the gap cost of a start does not reflect
    // the sessions it would push out.
    const SpanTable spans = day_spans_for_occurrence(model_, activity_of(target));
    const std::uint32_t duration = occurrences_[target].duration;
    std::optional<Candidate> best;
    for (const model::TimeSlot& slot : slots) {
      if (model_.block_mask(slot.day, slot.period, duration) == 0) continue;
      // This check comes before feasible_room because a session that cannot move rules the slot
      // out without touching the model.
      auto conflicts = movable_conflicts(target, slot.day, slot.period);
      if (!conflicts) continue;
      const auto room = feasible_room(target, slot.day, slot.period, *conflicts);
      if (!room) continue;
      const std::uint64_t cost = cost_of(target, spans, slot.day, slot.period, *conflicts);
      if (!best || cost < best->cost) {
        best = Candidate{cost, slot.day, slot.period, *room, std::move(*conflicts)};
        if (cost < kCheapEnough) break;
      }
    }
    return best;
  }

  void move_to(std::size_t target, const Candidate& candidate) {
    // Erasing from the highest position down keeps the remaining ones valid. With conflicts at 2
    // and 5, erasing 2 first would shift the other to 4.
    for (auto position = candidate.conflicts.rbegin(); position != candidate.conflicts.rend();
         ++position) {
      const Placement displaced = placements_[*position];
      placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(*position));
      take(displaced);
      mark_tabu(displaced);
      ++move_counts_[displaced.occurrence_index];
      unplaced_.push_back(displaced.occurrence_index);
    }
    const Placement placed{candidate.day, candidate.period, target, candidate.room};
    // The displaced sessions must have left the model by now, because feasible_room accepted this
    // start with them lifted.
    put(placed);
    placements_.push_back(placed);
    std::erase(unplaced_, target);
    // Displacing k sessions changes the count by k - 1, so a new best comes from a move without
    // conflicts; the others only rearrange the timetable.
    if (unplaced_.size() < best_unplaced_.size()) {
      best_placements_ = placements_;
      best_unplaced_ = unplaced_;
    }
  }

  // With no feasible start, a movable session sharing a teacher or a set makes room for later.
  void eject_related(std::size_t target) {
    const ActivityRef& activity = activity_of(target);
    std::vector<std::size_t> related;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& p = placements_[position];
      const Occurrence& other = occurrences_[p.occurrence_index];
      // Locked and grouped sessions stay put, as in movable_conflicts.
      if (other.lock || other.group) continue;
      const ActivityRef& other_activity = activity_of(p.occurrence_index);
      if (shares(activity.teachers, other_activity.teachers) ||
          shares(activity.own_sets, other_activity.own_sets)) {
        related.push_back(position);
      }
    }
    // The draw comes before the empty check, so the lower bound of 1 avoids asking for a number
    // below 0.
    const std::size_t pick = random_.below(std::max<std::size_t>(related.size(), 1));
    if (related.empty()) return;
    const Placement ejected = placements_[related[pick]];
    take(ejected);
    // Unless its absence would break a rule for the sessions beside it.
    if (!removal_keeps_rules(model_, occurrences_, placements_, {ejected}, {related[pick]})) {
      put(ejected);
      return;
    }
    placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(related[pick]));
    mark_tabu(ejected);
    unplaced_.push_back(ejected.occurrence_index);
  }

  const model::Institution& project_;
  const std::vector<Occurrence>& occurrences_;
  SchedulingModel& model_;
  std::vector<Placement>& placements_;
  std::vector<std::size_t>& unplaced_;
  GenerationRandom& random_;
  std::uint64_t iteration_ = 0;
  // Keyed by session, day and start period; the room plays no part.
  std::map<std::tuple<std::size_t, std::uint64_t, std::uint64_t>, std::uint64_t> tabu_;
  // Counts displacements by move_to; ejections do not add to it.
  std::map<std::size_t, std::uint32_t> move_counts_;
  std::vector<Placement> best_placements_;
  std::vector<std::size_t> best_unplaced_;
};

}  // namespace

std::uint64_t displacement_search(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences,
                                  SchedulingModel& model, std::vector<Placement>& placements,
                                  std::vector<std::size_t>& unplaced, GenerationRandom& random,
                                  const SearchLimits& limits) {
  if (unplaced.empty()) return 0;
  // Locked sessions are dropped before the search copies the lists as its first best state, so
  // they are neither drawn nor counted.
  std::erase_if(unplaced, [&](std::size_t index) { return occurrences[index].lock.has_value(); });
  if (unplaced.empty()) return 0;
  Search search(project, occurrences, model, placements, unplaced, random);
  while (!unplaced.empty()) {
    // Checked before each iteration, so a deadline already past gives 0 iterations.
    if (limits.clock() >= limits.deadline) break;
    const bool check_cancel = (search.iteration() + 1) % kCancelCheckInterval == 0;
    if (check_cancel && limits.is_cancelled && limits.is_cancelled()) break;
    search.iterate();
  }
  // Runs after a deadline or a cancellation too, when the last iterations may have ejected
  // sessions.
  search.finish();
  return search.iteration();
}

}  // namespace vorne::scheduler
