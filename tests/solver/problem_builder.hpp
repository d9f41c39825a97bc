#pragma once

// Small exact problems for the solver's tests, written as the application writes them. A
// session gets every start of the grid that fits it unless the test says otherwise, so a test
// shows only what matters to it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/exact.hpp"

namespace vorne::solver::testing {

using exact::ExactOccurrence;
using exact::ExactProblem;
using exact::ExactRules;
using exact::ExactStart;
using exact::GridPair;

class ProblemBuilder {
 public:
  // `days` x `periods`; the listed periods are breaks. Teachers and sets are numbered from 0;
  // the listed sets are classes.
  ProblemBuilder(std::uint64_t days, std::uint64_t periods,
                 std::vector<std::uint64_t> breaks = {}) {
    problem_.days = days;
    problem_.breaks.assign(periods, false);
    for (std::uint64_t period : breaks) problem_.breaks[period] = true;
  }
  ProblemBuilder& teachers(std::uint64_t count) {
    problem_.n_teachers = count;
    problem_.teacher_rules.assign(count, ExactRules{});
    return *this;
  }
  ProblemBuilder& sets(std::uint64_t count, std::vector<std::uint64_t> classes = {}) {
    problem_.n_sets = count;
    problem_.set_rules.assign(count, ExactRules{});
    problem_.classes = std::move(classes);
    return *this;
  }
  ProblemBuilder& room(std::string kind, std::vector<GridPair> unavailable = {}) {
    problem_.rooms.push_back({std::move(kind), std::move(unavailable)});
    return *this;
  }
  // A session of its own activity (or of `activity`, numbered by the test), with every start
  // that fits it; returns it to be adjusted.
  ExactOccurrence& session(std::vector<std::uint64_t> teachers, std::vector<std::uint64_t> sets,
                           std::uint32_t duration = 1, std::optional<std::uint64_t> activity = {}) {
    ExactOccurrence session;
    session.activity = activity ? *activity : next_activity_++;
    if (activity) next_activity_ = std::max(next_activity_, *activity + 1);
    for (const ExactOccurrence& other : problem_.occurrences) {
      if (other.activity == session.activity)
        session.block = std::max(session.block, other.block + 1);
    }
    session.duration = duration;
    session.teachers = std::move(teachers);
    session.sets = std::move(sets);
    session.starts = every_start(duration);
    problem_.occurrences.push_back(std::move(session));
    return problem_.occurrences.back();
  }
  std::vector<ExactStart> every_start(std::uint32_t duration) const {
    std::vector<ExactStart> starts;
    const std::uint64_t periods = problem_.breaks.size();
    for (std::uint64_t day = 0; day < problem_.days; ++day) {
      for (std::uint64_t period = 0; period + duration <= periods; ++period) {
        bool clear = true;
        for (std::uint64_t p = period; p < period + duration; ++p)
          clear = clear && !problem_.breaks[p];
        if (clear) starts.push_back({day, period, 0});
      }
    }
    return starts;
  }
  ExactRules& teacher_rules(std::uint64_t teacher) { return problem_.teacher_rules[teacher]; }
  ExactRules& set_rules(std::uint64_t set) { return problem_.set_rules[set]; }
  ExactProblem& problem() { return problem_; }

  std::string json() const {
    std::string text;
    exact::write_exact_problem(problem_, text);
    return text;
  }

 private:
  ExactProblem problem_;
  std::uint64_t next_activity_ = 0;
};

// Only the starts whose (day, period) is listed.
inline std::vector<ExactStart> starts_at(std::vector<GridPair> slots) {
  std::vector<ExactStart> starts;
  for (const auto& [day, period] : slots) starts.push_back({day, period, 0});
  return starts;
}

}  // namespace vorne::solver::testing
