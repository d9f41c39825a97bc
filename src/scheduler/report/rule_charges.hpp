#pragma once

// What one compiled rule charges, measured one way for the whole timetable (scoring.cpp) and for
// the few people and sessions a move touches (the quality phase's running penalty), so the two
// never disagree. Three families:
//
// - person rules, measured on one teacher's or student set's days (daily limits and minimums,
//   holes, runs, spacing, days worked, days in a row);
// - slot rules, charging each covered period of a matching session that falls on an avoided
//   slot, and the one-hour blocks that start too early, both a matter of one session alone;
// - the rules over several activities (activities kept apart, a teacher meeting a class twice
//   a day), which scoring.cpp measures on the whole timetable.

#include <cstdint>
#include <span>
#include <string>

#include "model/rules/constraint_kinds.hpp"
#include "model/school/activity.hpp"
#include "scheduler/report/scoring_tables.hpp"

namespace vorne::scheduler {

enum class PenaltyCounter { None, Teachers, Classes, Gaps, Preferences };

struct RuleCharge {
  PenaltyCounter counter = PenaltyCounter::None;
  std::uint64_t excess = 0;
};

// The person a person rule measures.
struct RulePerson {
  enum class Kind { None, Teacher, StudentSet } kind = Kind::None;
  const std::string* id = nullptr;  // borrowed from the rule
};

// Which teacher or set the rule is measured on; Kind::None for any other rule.
RulePerson person_of_rule(const model::ConstraintKind& kind);

// Whether a person rule charges each day on its own, its charge over the week being the sum of
// its days' (all but the days worked and the days in a row).
bool charged_by_day(const model::ConstraintKind& kind);

// A person rule's charge on the person's days; nullptr days (no placed session) charge nothing.
RuleCharge person_rule_charge(const model::ConstraintKind& kind, const EntityDays* days,
                              std::span<const std::uint64_t> breaks);

// The slots a slot rule avoids, or nullptr for any other rule.
const model::Slots* avoided_slots_of(const model::ConstraintKind& kind);

// Whether a slot rule weighs on the sessions of the activity.
bool slot_rule_matches(const model::ConstraintKind& kind, const model::Activity& activity);

// Whether a session of the block starting at `period` is a one-hour block before `from_period`.
bool early_single_period(const model::Activity& activity, std::uint64_t block_index,
                         std::uint64_t period, std::uint64_t from_period);

}  // namespace vorne::scheduler
