#pragma once

// Where a session may start during a generation, and in which order the starts are tried. The
// slots offered follow the block's relation to the activity's previous block; they are shuffled
// and then stable-sorted by the idle periods they would leave to the session's teachers and
// student sets. The first slot with a room and a pass of the feasibility test is taken: there is
// no look-ahead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/school/time_grid.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// What one teacher or student set holds on one day; first and last are 0 when unoccupied.
struct DaySpan {
  bool occupied = false;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

// One span list per teacher of the activity, then one per occupied student set; each is per day.
using SpanTable = std::vector<std::vector<DaySpan>>;

struct FeasiblePick {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;
  friend bool operator==(const FeasiblePick&, const FeasiblePick&) = default;
};

DaySpan teacher_day_span(const SchedulingModel& model, Index teacher, std::uint64_t day);
DaySpan class_day_span(const SchedulingModel& model, Index student_set, std::uint64_t day);
SpanTable day_spans_for_occurrence(const SchedulingModel& model, const ActivityRef& activity);

// Idle periods a block of `duration` at (day, start) leaves between it and each span of the day.
std::uint32_t gap_cost(const SpanTable& spans, std::uint64_t day, std::uint64_t start,
                       std::uint32_t duration);

// The same count read straight from the model's days, without a span table: the idle periods a
// block leaves between it and the day of each teacher and occupied set of the activity.
std::uint32_t block_gap_cost(const SchedulingModel& model, const ActivityRef& activity,
                             std::uint64_t day, std::uint64_t start, std::uint32_t duration);

// Shuffles, then stable-sorts by gap cost: equal costs keep their shuffled order.
std::vector<model::TimeSlot> order_candidates_by_gaps(std::vector<model::TimeSlot> candidates,
                                                      const SchedulingModel& model,
                                                      const ActivityRef& activity,
                                                      std::uint32_t duration,
                                                      GenerationRandom& random);

// The ordered starts worth trying for one Occurrence, given what the run has placed.
std::vector<model::TimeSlot> candidate_slots(const SchedulingModel& model,
                                             const std::vector<Occurrence>& occurrences,
                                             const std::vector<Placement>& placements,
                                             std::size_t occurrence_index,
                                             const ActivityRef& activity, GenerationRandom& random);

// The first candidate with a room (when the activity names rooms) where the block may go.
std::optional<FeasiblePick> pick_feasible_candidate(const std::vector<model::TimeSlot>& candidates,
                                                    const SchedulingModel& model,
                                                    const ActivityRef& activity,
                                                    const Occurrence& occurrence, Index group);

// The start of the first placed Occurrence of the same option group and block index.
std::optional<model::TimeSlot> group_partner_start(const std::vector<Occurrence>& occurrences,
                                                   const std::vector<Placement>& placements,
                                                   std::size_t occurrence_index);

// Every slot of the grid whose period is no break, day by day; days listed in `skip_days` are left
// out.
std::vector<model::TimeSlot> non_break_slots(const SchedulingModel& model,
                                             const std::vector<bool>& skip_days = {});
// The same slots written into `slots`, for callers that keep one list from call to call.
void non_break_slots(const SchedulingModel& model, const std::vector<bool>& skip_days,
                     std::vector<model::TimeSlot>& slots);

}  // namespace vorne::scheduler
