#pragma once

// An independent check of a planted timetable against its project, written from the meaning of
// the records and rules rather than from the generator: slow, literal and string-keyed on
// purpose, so that it does not share the generator's mistakes.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/synthetic_school.hpp"
#include "model/model.hpp"

namespace vorne::bench::testing {

using Faults = std::vector<std::string>;

// Every way in which `planted` fails to be a complete, valid timetable of `project`, one line
// each; empty when it is one.
Faults planted_timetable_faults(const model::Institution& project,
                                const std::vector<PlantedBlock>& planted);

// Every identifier that names no record, and every list with an identifier twice.
Faults dangling_references(const model::Institution& project);

// One planted session, with what it occupies.
struct Session {
  const model::Activity* activity = nullptr;
  std::uint64_t block = 0, day = 0, period = 0, duration = 0;
  std::string room;
  std::vector<std::string> occupied_sets;  // its sets, and the member classes of its groups
  bool covers(std::uint64_t d, std::uint64_t p) const {
    return d == day && p >= period && p < period + duration;
  }
};

using DayIntervals = std::map<std::uint64_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>>;

// The sessions that fit the grid, and each teacher's and student set's lessons by day: a set's
// `set_days` hold every session it attends (its groups' included), its `named_days` only those
// that name it, which the report measures holes and daily minimums by.
struct TimetableView {
  const model::Institution* project = nullptr;
  std::set<std::uint64_t> breaks;
  std::vector<Session> sessions;
  std::map<std::string, DayIntervals> teacher_days, set_days, named_days;
};

TimetableView view_of(const model::Institution& project, const std::vector<PlantedBlock>& planted);

// The rules: unavailability and subject avoidance whatever their weight, the others when hard.
Faults rule_faults(const TimetableView& view);

}  // namespace vorne::bench::testing
