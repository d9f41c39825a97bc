#pragma once

// The tables a problem build gathers from the project before it numbers the sessions: the
// positions of records by id, and what the compiled rules say of each teacher and student set.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exact/exact_problem.hpp"
#include "model/institution.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

// Id -> position in one of the project's lists; of two records with one id, the later is kept.
using PositionIndex = std::unordered_map<std::string_view, std::uint32_t>;

struct PositionIndexes {
  PositionIndex teachers, student_sets, rooms, activities;
};

PositionIndexes index_positions(const model::Institution& project);

// The positions of the ids the index holds, in order, repeats kept; the others are dropped.
std::vector<std::uint32_t> indices_of_ids(const PositionIndex& index,
                                          const std::vector<std::string>& ids);

// Slots avoided by soft rules (and by both forms of the paired ones), per day as period masks.
// Keys are ids as the rules give them, not checked against the project's lists. Slots that no
// start can cover (past the grid, or past the periods a day word holds) are left out.
struct AvoidTables {
  using PerDay = std::vector<scheduler::DayMask>;
  std::unordered_map<std::string, PerDay> teacher, student_set;
  std::map<std::pair<std::string, std::string>, PerDay> teacher_subject, teacher_student_set;
};

struct RuleTables {
  std::vector<exchange::Limits> teacher_limits, set_limits;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> not_same_day;
  bool same_class_once_per_day = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> consecutive_days_teacher;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> min_gaps_teacher;
  AvoidTables avoid;
  // A soft rule the report charges and the problem leaves out (its soft form weighs nothing):
  // the solver's penalty is then not the report's.
  bool soft_left_out = false;
};

// One walk over the compiled rules, in list order. `days` and `periods_held` size the masks.
RuleTables gather_rule_tables(const model::Institution& project, const PositionIndexes& indexes,
                              std::uint64_t days, std::uint64_t periods_held);

// Whether the solver weighs every soft rule of the project the report charges.
bool solver_weighs_every_soft_rule(const model::Institution& project);

}  // namespace vorne::exact
