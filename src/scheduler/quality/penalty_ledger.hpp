#pragma once

// The report's penalty of a week kept up to date as sessions move, each move charged by what it
// touches: the days of the teachers and sets its sessions name, the days of their activity ids,
// their own starts, the blocks of their activities. It measures with the report's own rule
// charges (rule_charges.hpp) on the same tables, so its total is the figure `penalty_totals` gives
// the week (a test holds it to that after every kind of move).
//
// A week's list order is its timetable order, which a few day measures depend on (two lessons
// starting together): each session keeps the position it had in the list the ledger was built
// from, as the search's moves keep it.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/timetable/generation_score.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/quality/penalty_rules.hpp"

namespace vorne::scheduler {

class PenaltyLedger {
 public:
  // The sessions of `placements` count, in that order; the others are left out.
  PenaltyLedger(const PenaltyRules& rules, const std::vector<Placement>& placements);

  // The four counters as the report counts them, and their sum.
  model::PenaltyCounters counters() const;
  std::int64_t total() const;
  // The excess over the hard rules, unweighted: 0 on a week breaking none.
  std::int64_t hard_excess() const { return totals_.hard; }
  // What the person's own rules charge the week as it stands.
  std::int64_t person_total(std::uint32_t person) const;

  struct Change {
    std::int64_t total = 0;
    std::int64_t hard = 0;
  };
  // Moves placed sessions to the starts given (rooms play no part) and answers how the penalty
  // changes; `keep` then makes the move stand and `undo` takes it back. One move at a time.
  Change move(std::span<const Placement> to);
  void keep();
  void undo();

  // Every charge measured again on the week as it stands.
  void recount();

 private:
  struct Charges {
    std::array<std::int64_t, 4> counters{};  // teachers, classes, gaps, preferences
    std::int64_t hard = 0;
    void add(const WeightedRule& rule, PenaltyCounter counter, std::uint64_t excess);
    Charges& operator+=(const Charges& other);
    Charges& operator-=(const Charges& other);
    // The four counters together, the penalty they make.
    std::int64_t penalty() const { return counters[0] + counters[1] + counters[2] + counters[3]; }
  };
  struct Moved {
    std::uint32_t session;
    std::uint64_t day, period;  // where it came from
  };

  Charges session_charges(std::uint32_t session, std::uint64_t day, std::uint64_t period) const;
  // The person's day rules on one day, and its other rules on the days it works.
  Charges day_charges(std::uint32_t person, std::uint64_t day);
  Charges week_charges(std::uint32_t person);
  // The person's whole charge, its days taken from `day_charges_` but for those the move
  // being measured changed, taken from `pending_days_`.
  Charges person_charges(std::uint32_t person);
  Charges apart_charges(std::uint32_t rule) const;
  Charges same_class_charges(std::int64_t count) const;
  std::int64_t neighbouring_days(std::uint32_t activity) const;
  // Takes the session off its day and start and puts it on the new ones, marking what it touches.
  void shift(std::uint32_t session, std::uint64_t day, std::uint64_t period);
  void meet(std::uint32_t session, std::uint64_t day, int step);
  void clear_marks();

  const PenaltyRules& rules_;
  std::uint64_t days_;
  std::vector<std::uint64_t> day_, period_;  // [session]
  std::vector<std::uint32_t> position_;      // [session]: its place in the timetable's order
  std::vector<bool> placed_;                 // [session]
  std::vector<std::vector<std::uint32_t>> person_days_;  // [person * days + day]: its sessions
  std::vector<std::uint32_t> id_days_;                   // [id * days + day]: sessions there
  // [(teacher, set) pair * days + day]: the activity ids that meet there, with their sessions.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> meetings_;
  std::int64_t same_class_count_ = 0;

  std::vector<Charges> person_charges_, apart_charges_;
  std::vector<Charges> day_charges_;  // [person * days + day]: its day rules there
  std::vector<std::int64_t> neighbour_charges_;  // [activity]
  Charges totals_;

  // The move being measured.
  std::vector<Moved> moved_;
  std::vector<std::uint32_t> marked_people_, marked_apart_, marked_activities_, marked_days_;
  std::vector<std::uint32_t> person_mark_, apart_mark_, activity_mark_, day_mark_;
  std::uint32_t mark_ = 1;
  std::vector<Charges> pending_people_, pending_apart_, pending_days_;
  std::vector<std::uint32_t> pending_day_of_;  // [person * days + day]: its slot in pending_days_
  std::vector<std::int64_t> pending_activities_;
  Charges pending_totals_;
  // One day of the person being measured, and its days worked, whose storage is reused.
  EntityDays one_day_;
  EntityDays worked_;
};

}  // namespace vorne::scheduler
