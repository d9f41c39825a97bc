#pragma once

// A synthetic exam period on a synthetic school, for measuring the invigilation planner: the
// school's planted timetable is its current timetable, additional staff bring the people up to
// 120, and the second-semester compositions hold 400 sessions over two weeks (common papers for
// every class of a level, the others class by class), with rules of all seven kinds, a few
// locked assignments, the first semester's plan as the minutes people already have, and a daily
// minimum of duty set. The same name and seed give the same project on every platform.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/result.hpp"
#include "model/model.hpp"

namespace vorne::bench {

inline constexpr std::size_t kExamPeople = 120;
inline constexpr std::size_t kExamSessions = 400;

struct SyntheticExamPeriod {
  model::Institution project;
  std::string period_id;  // the period to plan
};

// Fails as try_make_school does for an unknown name. A school with few classes gets fewer
// sessions: each class sits at most one paper per half-day.
Result<SyntheticExamPeriod> try_make_exam_period(std::string_view school, std::uint64_t seed);

// For callers whose name is fixed in code: an unknown name throws std::invalid_argument.
SyntheticExamPeriod make_exam_period(std::string_view school, std::uint64_t seed);

}  // namespace vorne::bench
