/*
 * Lists the starts one block may try, best first, and takes the first that the rooms and the
 * feasibility test accept. The block's relation to its activity's earlier blocks decides which
 * starts are listed; within a list, starts that leave fewer idle periods beside the people's
 * existing lessons come first, with ties in random order. The model is only read here, so a pick
 * holds until the next placement, and the caller has to place it. The random source is advanced by
 * the shuffles, so their order affects what a seed reproduces.
 */
#include "scheduler/generation/generation_candidates.hpp"

#include <algorithm>
#include <bit>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

// Keeps just the outermost busy periods: a mask with periods 2, 3 and 5 set gives first 2 and last
// 5, and the hole at 4 is lost. The empty mask must return early, since it has no highest bit and
// last would wrap around.
DaySpan span_of(DayMask busy) {
  if (busy == 0) return {};
  return {.occupied = true,
          .first = static_cast<std::uint64_t>(std::countr_zero(busy)),
          .last = static_cast<std::uint64_t>(63 - std::countl_zero(busy))};
}

// Idle periods between the block and the span. With a span of 2 to 5, a start at 8 costs 2
// (periods 6 and 7), and one period at 0 costs 1. Touching, overlapping or falling inside the span
// all cost 0, so a zero does not mean the periods are free.
std::uint32_t span_cost(const DaySpan& span, std::uint64_t start, std::uint32_t duration) {
  if (!span.occupied) return 0;
  if (start > span.last) return static_cast<std::uint32_t>(start - span.last - 1);
  const std::uint64_t end = start + duration;
  if (end < span.first) return static_cast<std::uint32_t>(span.first - end);
  return 0;
}

std::optional<Placement> previous_block_placement(const std::vector<Occurrence>& occurrences,
                                                  const std::vector<Placement>& placements,
                                                  const Occurrence& occurrence) {
  // A first block has no predecessor, and leaving here keeps the subtraction below from going
  // under zero.
  if (occurrence.block_index == 0) return std::nullopt;
  // One past the last index stands for "not found": no placement carries it, so the search below
  // then ends empty.
  std::size_t previous = occurrences.size();
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    if (occurrences[index].activity_index == occurrence.activity_index &&
        occurrences[index].block_index == occurrence.block_index - 1) {
      previous = index;
      break;
    }
  }
  for (const Placement& placement : placements) {
    if (placement.occurrence_index == previous) return placement;
  }
  return std::nullopt;
}

// Days on which earlier blocks sit come last (their neighbours) or never (the days themselves).
std::vector<model::TimeSlot> different_day_slots(const SchedulingModel& model,
                                                 const std::vector<Occurrence>& occurrences,
                                                 const std::vector<Placement>& placements,
                                                 const Occurrence& occurrence,
                                                 const ActivityRef& activity,
                                                 GenerationRandom& random) {
  const std::uint64_t days = model.days();
  std::vector<bool> used(days, false), next_to_used(days, false);
  for (const Placement& placement : placements) {
    const Occurrence& other = occurrences[placement.occurrence_index];
    // Only blocks with a lower index bar their day; a later block that is already placed does not.
    // The range test protects the index into the day flags.
    if (other.activity_index == occurrence.activity_index &&
        other.block_index < occurrence.block_index && placement.day < days) {
      used[placement.day] = true;
    }
  }
  for (std::uint64_t day = 0; day < days; ++day) {
    if (!used[day]) continue;
    if (day >= 1) next_to_used[day - 1] = true;
    if (day + 1 < days) next_to_used[day + 1] = true;
  }
  // The two masks split the unused days. In a week of five days with day 2 used, the first list
  // offers days 0 and 4, the second days 1 and 3. A used day that also neighbours another used day
  // stays out of both.
  std::vector<bool> skip_first(days), skip_second(days);
  for (std::uint64_t day = 0; day < days; ++day) {
    skip_first[day] = used[day] || next_to_used[day];
    skip_second[day] = used[day] || !next_to_used[day];
  }
  // Each list is sorted on its own, so a neighbouring day comes after every farther one even where
  // it would leave no gap.
  auto first = order_candidates_by_gaps(non_break_slots(model, skip_first), model, activity,
                                        occurrence.duration, random);
  auto second = order_candidates_by_gaps(non_break_slots(model, skip_second), model, activity,
                                         occurrence.duration, random);
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

DaySpan teacher_day_span(const SchedulingModel& model, Index teacher, std::uint64_t day) {
  return span_of(model.occupancy().teacher_busy[model.person_day(teacher, day)]);
}

DaySpan class_day_span(const SchedulingModel& model, Index student_set, std::uint64_t day) {
  return span_of(model.occupancy().set_busy[model.person_day(student_set, day)]);
}

// One row per teacher, then one per occupied set, each indexed by day. The spans are copied from
// the occupancy as it stands, so any placement made afterwards leaves the table out of date.
SpanTable day_spans_for_occurrence(const SchedulingModel& model, const ActivityRef& activity) {
  SpanTable table;
  table.reserve(activity.teachers.size() + activity.occupied_sets.size());
  auto add = [&](Index person, auto span_fn) {
    std::vector<DaySpan>& spans = table.emplace_back(model.days());
    // An identifier the model never interned holds nothing: its spans stay unoccupied.
    if (person == kNone) return;
    for (std::uint64_t day = 0; day < model.days(); ++day) spans[day] = span_fn(model, person, day);
  };
  for (Index teacher : activity.teachers) add(teacher, teacher_day_span);
  for (Index set : activity.occupied_sets) add(set, class_day_span);
  return table;
}

// Costs add up over people: a period left idle for a teacher and a class counts twice. A day
// beyond a row adds nothing.
std::uint32_t gap_cost(const SpanTable& spans, std::uint64_t day, std::uint64_t start,
                       std::uint32_t duration) {
  std::uint32_t cost = 0;
  for (const auto& list : spans) {
    if (day < list.size()) cost += span_cost(list[day], start, duration);
  }
  return cost;
}

// The same sum as gap_cost, read from the live masks without building a table. The day is not
// checked here, so callers must pass one inside the week.
std::uint32_t block_gap_cost(const SchedulingModel& model, const ActivityRef& activity,
                             std::uint64_t day, std::uint64_t start, std::uint32_t duration) {
  const Occupancy& o = model.occupancy();
  std::uint32_t cost = 0;
  for (Index teacher : activity.teachers) {
    cost += span_cost(span_of(o.teacher_busy[model.person_day(teacher, day)]), start, duration);
  }
  for (Index set : activity.occupied_sets) {
    cost += span_cost(span_of(o.set_busy[model.person_day(set, day)]), start, duration);
  }
  return cost;
}

std::vector<model::TimeSlot> non_break_slots(const SchedulingModel& model,
                                             const std::vector<bool>& skip_days) {
  std::vector<model::TimeSlot> slots;
  non_break_slots(model, skip_days, slots);
  return slots;
}

// Refills the caller's vector, dropping what it held. Days past the end of skip_days are kept, so
// an empty vector skips none. Only the starting period is tested against breaks, as no block
// length is known here.
void non_break_slots(const SchedulingModel& model, const std::vector<bool>& skip_days,
                     std::vector<model::TimeSlot>& slots) {
  slots.clear();
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    if (day < skip_days.size() && skip_days[day]) continue;
    for (std::uint64_t period = 0; period < model.periods(); ++period) {
      // Shifting by 64 or more is undefined, so later periods are never looked up in the mask and
      // count as ordinary ones.
      const bool is_break = period < 64 && (model.break_mask() >> period & 1) != 0;
      if (!is_break) slots.push_back({day, period});
    }
  }
}

std::vector<model::TimeSlot> order_candidates_by_gaps(std::vector<model::TimeSlot> candidates,
                                                      const SchedulingModel& model,
                                                      const ActivityRef& activity,
                                                      std::uint32_t duration,
                                                      GenerationRandom& random) {
  random.shuffle(candidates);
  if (candidates.size() < 2) return candidates;
  // Each cost is computed once, straight from the days' masks; the stable sort then keeps the
  // shuffled order among equals.
  std::vector<std::pair<std::uint32_t, model::TimeSlot>> keyed;
  keyed.reserve(candidates.size());
  for (const auto& slot : candidates) {
    // A slot outside the week gets cost 0 instead of an out-of-range read; it stays in the list.
    const std::uint32_t cost =
        slot.day < model.days() ? block_gap_cost(model, activity, slot.day, slot.period, duration)
                                : 0;
    keyed.emplace_back(cost, slot);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t index = 0; index < keyed.size(); ++index)
    candidates[index] = keyed[index].second;
  return candidates;
}

std::vector<model::TimeSlot> candidate_slots(const SchedulingModel& model,
                                             const std::vector<Occurrence>& occurrences,
                                             const std::vector<Placement>& placements,
                                             std::size_t occurrence_index,
                                             const ActivityRef& activity,
                                             GenerationRandom& random) {
  const Occurrence& occurrence = occurrences[occurrence_index];
  const std::uint32_t duration = occurrence.duration;
  if (occurrence.relation == model::BlockRelation::DifferentDay) {
    return different_day_slots(model, occurrences, placements, occurrence, activity, random);
  }
  if (occurrence.relation == model::BlockRelation::AdjacentSameDay) {
    // Without a placed predecessor there is nothing to sit beside, and the block falls through to
    // the whole week's slots.
    if (auto previous = previous_block_placement(occurrences, placements, occurrence)) {
      const std::uint32_t previous_duration = occurrences[previous->occurrence_index].duration;
      // Slots off the grid or on a break are left for the feasibility test to refuse.
      std::vector<model::TimeSlot> slots{{previous->day, previous->period + previous_duration}};
      // Starting before the predecessor needs room for the whole block, otherwise the subtraction
      // would wrap. A predecessor at period 3 of length 2 and a block of 2 give starts 5 and 1; at
      // period 1 only the later start remains.
      if (previous->period >= duration) {
        slots.push_back({previous->day, previous->period - duration});
      }
      random.shuffle(slots);
      return slots;
    }
  }
  return order_candidates_by_gaps(non_break_slots(model), model, activity, duration, random);
}

// The candidates' order is the only preference: the first start that passes wins and no costs are
// compared.
std::optional<FeasiblePick> pick_feasible_candidate(const std::vector<model::TimeSlot>& candidates,
                                                    const SchedulingModel& model,
                                                    const ActivityRef& activity,
                                                    const Occurrence& occurrence, Index group) {
  const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
  for (const auto& slot : candidates) {
    const Index room =
        pick_preferred_room(model, activity, slot.day, slot.period, occurrence.duration);
    // An activity that names rooms must not go ahead without one, so the slot is passed over; one
    // that names none may be placed with kNone.
    if (room == kNone && names_rooms) continue;
    if (can_place(model, activity, occurrence.duration, slot.day, slot.period, room, group)) {
      return FeasiblePick{slot.day, slot.period, room};
    }
  }
  return std::nullopt;
}

// Looks for a placed lesson of the same group and block index, whose start this one can share. The
// first match in placement order is returned.
std::optional<model::TimeSlot> group_partner_start(const std::vector<Occurrence>& occurrences,
                                                   const std::vector<Placement>& placements,
                                                   std::size_t occurrence_index) {
  const Occurrence& occurrence = occurrences[occurrence_index];
  // Two lessons without a group would compare equal below and be taken for partners.
  if (!occurrence.group) return std::nullopt;
  for (const Placement& placement : placements) {
    const Occurrence& other = occurrences[placement.occurrence_index];
    if (other.group == occurrence.group && other.block_index == occurrence.block_index) {
      return model::TimeSlot{placement.day, placement.period};
    }
  }
  return std::nullopt;
}

}  // namespace vorne::scheduler
