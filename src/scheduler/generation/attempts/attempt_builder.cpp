/*
 * Turns the rules into per-teacher and per-class day limits and links each block to its successor,
 * once per builder. Every build then reads these tables through a fresh Construction, which does
 * the placing.
 */
#include "scheduler/generation/attempts/attempt_builder.hpp"

#include <algorithm>

#include "scheduler/generation/attempts/construction.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler {
namespace {

constexpr std::uint32_t kNoSession = SearchFacts::kNoSession;

}  // namespace

AttemptBuilder::AttemptBuilder(const SearchFacts& facts, const SchedulingModel& empty_model,
                               PreviousRooms previous_rooms)
    : facts_(facts),
      empty_model_(empty_model),
      previous_rooms_(std::move(previous_rooms)),
      next_block_(facts.occurrences.size(), kNoSession) {
  // Inverts previous_block: if block 5 follows block 3, next_block_[3] becomes 5, which
  // release_next uses to queue the follower once block 3 is decided.
  for (std::size_t index = 0; index < facts.occurrences.size(); ++index) {
    const std::uint32_t previous = facts.previous_block[index];
    if (previous != kNoSession) next_block_[previous] = static_cast<std::uint32_t>(index);
  }
  const std::size_t teachers = empty_model.rules().teachers.size();
  // Sized before the grid check, so watched and day_closed can still index them on a long grid and
  // read 0, no limit.
  day_budget_.assign(teachers, 0);
  day_minimum_.assign(teachers, 0);
  // Day masks hold 64 days: a longer grid keeps the plain order.
  if (empty_model.days() > 64) return;
  set_minimum_.assign(empty_model.rules().student_sets.size(), 0);
  for (std::size_t set = 0; set < set_minimum_.size(); ++set) {
    for (const DayRule& rule : facts.debt.week_rules_of_set(static_cast<Index>(set))) {
      if (rule.kind == DayRule::Kind::Minimum) {
        // The strictest rule wins: minimums of 2 and 4 give 4.
        set_minimum_[set] = std::max(set_minimum_[set], rule.limit);
      }
    }
  }
  for (std::size_t teacher = 0; teacher < teachers; ++teacher) {
    const auto& budget = empty_model.rules().teachers[teacher].max_days_per_week;
    // A budget of 0 is stored as 1, because day_closed reads 0 as unlimited.
    if (budget) day_budget_[teacher] = std::max<std::uint32_t>(*budget, 1);
    for (const DayRule& rule : facts.debt.week_rules_of_teacher(static_cast<Index>(teacher))) {
      if (rule.kind == DayRule::Kind::Minimum) {
        day_minimum_[teacher] = std::max(day_minimum_[teacher], rule.limit);
      }
    }
  }
}

BuiltWeek AttemptBuilder::build(GenerationRandom& random, const std::function<bool()>& stop,
                                bool thorough) const {
  return Construction(*this, random, stop, thorough).run();
}

}  // namespace vorne::scheduler
