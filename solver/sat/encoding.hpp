#pragma once

// The week as clauses: one variable per start a unit may take, and over them every hard rule of
// the problem. Busy, presence and day literals are built once and shared by the rules and by the
// penalty of the improvement phase.

#include <cstdint>
#include <vector>

#include "solver/sat/formula.hpp"
#include "solver/instance.hpp"

namespace vorne::solver {

class Encoding {
 public:
  Encoding(const Instance& instance, Formula& formula);

  // Every hard rule, in the base group; then, in the strict group, what only a complete week
  // must satisfy: every unit placed, and the busy periods that follow from the counts.
  void encode();

  const Instance& instance() const { return instance_; }
  Formula& formula() { return formula_; }

  Lit start(std::uint32_t unit, std::uint32_t choice) const { return starts_[unit][choice]; }
  Lit placed(std::uint32_t unit) const { return placed_[unit]; }
  Lit unit_day(std::uint32_t unit, std::uint32_t day) const { return unit_days_[unit][day]; }
  Lit session_day(std::uint32_t session, std::uint32_t day) const;
  // A session's start on a cell, kFalse when it cannot start there.
  Lit session_start(std::uint32_t session, std::uint32_t day, std::uint32_t period) const;

  // The entity is busy in that cell, counting the view's lessons (exact).
  Lit busy(std::uint32_t entity, View view, std::uint32_t cell);
  // The entity has a lesson that day (exact).
  Lit present(std::uint32_t entity, View view, std::uint32_t day);
  // The activity has a session that day (upward only).
  Lit activity_day(std::uint32_t activity, std::uint32_t day);
  // Holes of one day: one literal per free period between two lessons (upward only).
  std::vector<Lit> holes(std::uint32_t entity, View view, std::uint32_t day);

  // Runs of units that may trade places (blocks of one activity alike in all but their number,
  // kept on different days): a complete week puts each on an earlier day than the next.
  const std::vector<std::vector<std::uint32_t>>& interchangeable() const {
    return interchangeable_;
  }

  // Entities with more lessons than periods they can use, or than their daily limit and limit of
  // days allow: counting alone refutes the week.
  const std::vector<std::uint32_t>& short_entities() const { return short_entities_; }
  // How many of its lesson periods the counting leaves out, one per short entity.
  const std::vector<std::uint32_t>& short_by() const { return short_by_; }

 private:
  static void sort_unique(std::vector<Lit>& lits);

  // The starts and the literals the rules share (encoding.cpp).
  void encode_starts();
  void encode_occupancy();
  std::vector<Lit> cell_inputs(std::uint32_t entity, View view, std::uint32_t cell) const;
  bool held_by_lock(std::uint32_t entity, View view, std::uint32_t cell) const;
  std::vector<Lit> day_busy(std::uint32_t entity, View view, std::uint32_t day);

  // The rules (encoding_rules.cpp).
  void encode_entity_rules(std::uint32_t entity);
  void encode_day_limits(std::uint32_t entity, View view, const Limits& limits);
  void encode_min_gaps(std::uint32_t teacher, std::uint32_t gaps);
  void encode_consecutive_days(std::uint32_t teacher, std::uint32_t days);
  void encode_activity_rules();
  void encode_same_class_once();
  void encode_implied();
  std::size_t day_capacity(std::uint32_t entity) const;
  void encode_interchangeable_blocks();

  const Instance& instance_;
  Formula& formula_;
  std::vector<std::vector<Lit>> starts_;     // [unit][choice]
  std::vector<Lit> placed_;                  // [unit]
  std::vector<std::vector<Lit>> unit_days_;  // [unit][day]
  // [view][entity * cells + cell], 0 until built
  std::vector<Lit> busy_[2];
  std::vector<Lit> present_[2];  // [view][entity * days + day]
  std::vector<Lit> activity_days_;
  // held lock cells: [view][entity * cells + cell]
  std::vector<bool> locked_[2];
  std::vector<std::uint32_t> short_entities_;
  std::vector<std::uint32_t> short_by_;
  std::vector<std::vector<std::uint32_t>> interchangeable_;
};

}  // namespace vorne::solver
