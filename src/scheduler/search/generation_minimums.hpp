#pragma once

// The rules on the shape of a week: a teacher or a student set present on a day has at least so
// many periods there (a daily minimum), and a teacher's worked days follow each other. Whether a
// day will reach its minimum, or a day off will be filled, is not known while the week is being
// filled, so the feasibility test cannot refuse a block for them; the run settles them once the
// timetable is made, by moving sessions and option groups from one day to another, the sessions
// in their way stepping aside, while the total shortfall falls and every rule the feasibility
// test checks still holds. The same moves clear the holes the report sees in a class's day
// between the lessons that name it, where the feasibility test counted the lessons of the
// class's groups as filling the day.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// The periods missing on the days below a hard minimum, plus the days off inside a teacher's week
// under a hard rule of consecutive days, plus the holes above a class's hard limit. A student
// set's periods are those of the lessons that name it, as the report counts them.
std::uint64_t daily_minimum_shortfall(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      const SchedulingModel& model,
                                      const std::vector<Placement>& placements);

// A shake and the descent after it cost a few milliseconds on the largest schools: a repair
// without a time limit stops after this many.
inline constexpr std::size_t kDefaultMinimumKicks = 300;

struct MinimumEnd {
  std::uint64_t owed = 0;  // the shortfall of the week kept
  std::size_t kicks = 0;   // made: when `owed` is 0, those needed to settle everything
};

// Moves unlocked sessions and whole option groups, keeping every Placement placed: the model and
// the Placement list change together. When the descent stops short, random moves shake the week
// (`kicks` times at most) and the best week found is kept. `cancelled` (may be empty) is asked
// between passes.
//
// Repairs running side by side may share `cutoff`, as the chain walks do (settle_by_chains):
// each stops once it has made as many kicks as the first of them needed to settle everything,
// and lowers it when it settles with fewer, so which repair settles first never depends on
// timing.
MinimumEnd raise_daily_minimums(const model::Institution& project,
                                const std::vector<Occurrence>& occurrences,
                                SchedulingModel& model, std::vector<Placement>& placements,
                                GenerationRandom& random, const std::function<bool()>& cancelled,
                                std::size_t kicks = kDefaultMinimumKicks,
                                std::atomic<std::uint64_t>* cutoff = nullptr);

}  // namespace vorne::scheduler
