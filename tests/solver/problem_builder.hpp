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

using exchange::GridPoint;
using exchange::Limits;
using exchange::Problem;
using exchange::Session;
using exchange::Start;

// Positions as the problem file holds them (32 bits), from the tests' counts.
inline std::vector<std::uint32_t> positions(const std::vector<std::uint64_t>& counted) {
  return {counted.begin(), counted.end()};
}

class ProblemBuilder {
 public:
  // `days` x `periods`; the listed periods are breaks. Teachers and sets are numbered from 0;
  // the listed sets are classes.
  ProblemBuilder(std::uint64_t days, std::uint64_t periods,
                 std::vector<std::uint64_t> breaks = {}) {
    problem_.days = static_cast<std::uint32_t>(days);
    problem_.breaks.assign(periods, false);
    for (std::uint64_t period : breaks) problem_.breaks[period] = true;
  }
  ProblemBuilder& teachers(std::uint64_t count) {
    problem_.n_teachers = static_cast<std::uint32_t>(count);
    problem_.teacher_limits.assign(count, exchange::Limits{});
    return *this;
  }
  ProblemBuilder& sets(std::uint64_t count, std::vector<std::uint64_t> classes = {}) {
    problem_.n_sets = static_cast<std::uint32_t>(count);
    problem_.set_limits.assign(count, exchange::Limits{});
    problem_.classes = positions(classes);
    return *this;
  }
  ProblemBuilder& room(std::string kind, std::vector<exchange::GridPoint> unavailable = {}) {
    problem_.rooms.push_back({std::move(kind), std::move(unavailable)});
    return *this;
  }
  // A session of its own activity (or of `activity`, numbered by the test), with every start
  // that fits it; returns it to be adjusted.
  exchange::Session& session(std::vector<std::uint64_t> teachers, std::vector<std::uint64_t> sets,
                             std::uint32_t duration = 1,
                             std::optional<std::uint64_t> activity = {}) {
    exchange::Session session;
    session.activity = static_cast<std::uint32_t>(activity ? *activity : next_activity_++);
    if (activity) next_activity_ = std::max(next_activity_, *activity + 1);
    for (const exchange::Session& other : problem_.sessions) {
      if (other.activity == session.activity)
        session.block = std::max(session.block, other.block + 1);
    }
    session.duration = duration;
    session.teachers = positions(teachers);
    session.sets = positions(sets);
    session.starts = every_start(duration);
    problem_.sessions.push_back(std::move(session));
    return problem_.sessions.back();
  }
  std::vector<exchange::Start> every_start(std::uint32_t duration) const {
    std::vector<exchange::Start> starts;
    const std::uint32_t periods = problem_.periods();
    for (std::uint32_t day = 0; day < problem_.days; ++day) {
      for (std::uint32_t period = 0; period + duration <= periods; ++period) {
        bool clear = true;
        for (std::uint32_t p = period; p < period + duration; ++p)
          clear = clear && !problem_.breaks[p];
        if (clear) starts.push_back({day, period, 0});
      }
    }
    return starts;
  }
  exchange::Limits& teacher_limits(std::uint64_t teacher) {
    return problem_.teacher_limits[teacher];
  }
  exchange::Limits& set_limits(std::uint64_t set) { return problem_.set_limits[set]; }
  exchange::Problem& problem() { return problem_; }

  std::string json() const {
    std::string text;
    exact::write_exact_problem(problem_, text);
    return text;
  }

 private:
  exchange::Problem problem_;
  std::uint64_t next_activity_ = 0;
};

// Only the starts whose (day, period) is listed.
inline std::vector<exchange::Start> starts_at(std::vector<exchange::GridPoint> slots) {
  std::vector<exchange::Start> starts;
  for (const auto& [day, period] : slots) {
    starts.push_back({static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(period), 0});
  }
  return starts;
}

}  // namespace vorne::solver::testing
