#pragma once

// Measuring the scheduling model on a synthetic school: how long a model takes to build, and how
// long one feasibility test takes on average over every session and every slot. The helpers are
// inline so that the micro-benchmarks share them without another source file.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/synthetic_school.hpp"
#include "model/institution.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {

struct ModelFigures {
  double build_ms = 0;      // median build time
  double can_place_ns = 0;  // mean time of one feasibility test, best of the rounds
  std::size_t sessions = 0;
  std::size_t slots = 0;  // days x periods, breaks included
};

// Places every other session at the given start, so that tests meet a half-filled week.
inline void place_half_of_the_week(const std::vector<scheduler::Occurrence>& occurrences,
                                   const std::vector<std::uint64_t>& starts_day,
                                   const std::vector<std::uint64_t>& starts_period,
                                   scheduler::SchedulingModel& model) {
  for (std::size_t index = 0; index < occurrences.size(); index += 2) {
    const auto& occurrence = occurrences[index];
    const auto& activity = model.activity(occurrence.activity_index);
    scheduler::place_occurrence(model, activity, occurrence.duration, starts_day[index],
                                starts_period[index], activity.fixed_room, activity.group);
  }
}

// Tests every session at every slot once; answers how many were accepted.
inline std::size_t test_every_session_everywhere(
    const std::vector<scheduler::Occurrence>& occurrences,
    const scheduler::SchedulingModel& model) {
  std::size_t accepted = 0;
  for (const auto& occurrence : occurrences) {
    const auto& activity = model.activity(occurrence.activity_index);
    for (std::uint64_t day = 0; day < model.days(); ++day) {
      for (std::uint64_t period = 0; period < model.periods(); ++period) {
        accepted += scheduler::can_place(model, activity, occurrence.duration, day, period,
                                         activity.fixed_room, activity.group);
      }
    }
  }
  return accepted;
}

// The planted start of every session, in occurrence order.
inline void planted_starts(const SyntheticSchool& school,
                           const std::vector<scheduler::Occurrence>& occurrences,
                           std::vector<std::uint64_t>& days, std::vector<std::uint64_t>& periods) {
  std::unordered_map<std::string, std::size_t> first_of;
  for (std::size_t index = occurrences.size(); index-- > 0;) {
    first_of[school.project.activities[occurrences[index].activity_index].id] = index;
  }
  days.assign(occurrences.size(), ~std::uint64_t{0});
  periods.assign(occurrences.size(), 0);
  for (const auto& block : school.planted) {
    const auto first = first_of.find(block.activity_id);
    if (first == first_of.end()) continue;
    const std::size_t index = first->second + block.block_index;
    if (index >= occurrences.size()) continue;
    days[index] = block.day;
    periods[index] = block.period;
  }
}

// `vorne-bench model [--school NAME] [--seed N]`; the last line printed reads
// `build_ms=… can_place_ns=… sessions=… slots=…`.
int run_model_command(int argc, char** argv);

}  // namespace vorne::bench
