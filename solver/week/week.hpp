#pragma once

// A week: the start each unit takes, or none. It measures itself as the rules read: how far it
// breaks the hard rules (0 for a legal week) and the penalty of the soft ones, and keeps both
// totals up to date as units move, so that the local search can weigh a move by its change.
//
// The measure is a sum of terms: an entity's day, an entity's week, an activity, a pair of
// activities kept apart, a teacher and set met once a day, a unit's own start. Each entity keeps
// the number of lessons in each of its periods, so a move recomputes only the few terms of the
// unit it moves, each from bit masks. What locks break among themselves is not counted: a term's
// breach is taken beyond what the locks alone make it (save a day too short, which lessons
// placed beside the locks mend).

#include <cstdint>
#include <vector>

#include "solver/instance.hpp"

namespace vorne::solver {

inline constexpr std::int32_t kUnplaced = -1;

struct Cost {
  std::int64_t hard = 0;     // units of hard-rule breach
  std::int64_t penalty = 0;  // the soft penalty the problem carries
  std::int64_t moves = 0;    // sessions away from their previous start (minimal change)
  Cost& operator+=(const Cost& other) {
    hard += other.hard;
    penalty += other.penalty;
    moves += other.moves;
    return *this;
  }
  Cost& operator-=(const Cost& other) {
    hard -= other.hard;
    penalty -= other.penalty;
    moves -= other.moves;
    return *this;
  }
  friend bool operator==(const Cost&, const Cost&) = default;
};

class Week {
 public:
  explicit Week(const Instance& instance);

  const Instance& instance() const { return *instance_; }
  std::int32_t choice(std::uint32_t unit) const { return choices_[unit]; }
  const std::vector<std::int32_t>& choices() const { return choices_; }
  std::uint32_t unplaced() const { return unplaced_; }
  const Cost& cost() const { return cost_; }

  // Moves one unit (kUnplaced takes it off the week); the totals follow.
  void set(std::uint32_t unit, std::int32_t choice);
  void assign(const std::vector<std::int32_t>& choices);

  // Where a session starts, when it is in the week (a held lock, or its unit's start).
  bool start_of(std::uint32_t session, std::uint32_t& day, std::uint32_t& period) const;
  // Units sharing a teacher or a set with this one.
  const std::vector<std::uint32_t>& related(std::uint32_t unit) const {
    return instance_->related(unit);
  }
  // How many terms break a hard rule now, and the units of the i-th of them.
  std::size_t breaches() const { return breached_.size(); }
  std::vector<std::uint32_t> units_of_breach(std::size_t index) const {
    return units_of_term(breached_[index]);
  }
  // The units of every term that charges a penalty now, in order.
  std::vector<std::uint32_t> penalised_units() const;

 private:
  // What a unit puts on an entity: its periods from the start (partners sharing a set count once).
  struct Footprint {
    std::uint32_t entity;
    std::uint8_t view;  // 0 occupied, 1 named
    std::uint32_t length;
  };
  enum Kind : std::uint8_t { kDay, kWeekOf, kActivity, kApart, kMeeting, kUnit };

  // The tables, the terms' numbering and the moves (week.cpp).
  std::uint32_t term_id(Kind kind, std::uint32_t index, std::uint32_t view = 0,
                        std::uint32_t day = 0) const;
  Kind kind_of(std::uint32_t id, std::uint32_t& index, std::uint32_t& view,
               std::uint32_t& day) const;
  std::vector<std::uint32_t> units_of_term(std::uint32_t id) const;
  bool placed_on(std::uint32_t session, bool locks_only, std::uint32_t& day,
                 std::uint32_t& period) const;
  void lay(std::uint32_t unit, std::int32_t choice, int sign);
  void note_terms(std::uint32_t unit, std::int32_t choice);
  void refresh(std::uint32_t id);
  void build_tables();
  std::uint8_t* counts(std::uint32_t view, std::uint32_t entity, std::uint32_t day) {
    return &counts_[view][(static_cast<std::size_t>(entity) * days_ + day) * periods_];
  }

  // What each term costs (week_terms.cpp).
  Cost term(std::uint32_t id, bool locks_only) const;
  Cost day_term(std::uint32_t entity, std::uint32_t view, std::uint32_t day, bool locks_only) const;
  Cost week_term(std::uint32_t entity, std::uint32_t view, bool locks_only) const;
  Cost activity_term(std::uint32_t activity, bool locks_only) const;
  Cost apart_term(std::uint32_t rule, bool locks_only) const;
  Cost meeting_term(std::uint32_t meeting, bool locks_only) const;
  Cost unit_term(std::uint32_t unit) const;
  std::uint64_t activity_days(std::uint32_t activity, bool locks_only) const;

  const Instance* instance_;
  std::uint32_t days_;
  std::uint32_t periods_;
  std::uint64_t breaks_ = 0;
  std::vector<std::int32_t> choices_;
  std::uint32_t unplaced_ = 0;
  Cost cost_;
  std::vector<std::vector<Footprint>> footprints_;  // per unit
  // Lessons per period: [view][(entity * days + day) * periods + period]; the same with the
  // locks alone, for the baselines.
  std::vector<std::uint8_t> counts_[2];
  std::vector<std::uint8_t> lock_counts_[2];
  // Teachers with a minimum gap: where lessons start, and the end of the one starting there.
  std::vector<std::uint8_t> lesson_starts_;
  std::vector<std::uint8_t> lesson_ends_;
  std::vector<std::uint8_t> lock_lesson_starts_;
  std::vector<std::uint8_t> lock_lesson_ends_;
  std::vector<std::uint32_t> min_gaps_;                       // per teacher, 0 for none
  std::vector<std::vector<std::uint32_t>> consecutive_days_;  // per teacher
  std::vector<std::vector<std::uint32_t>> meetings_;  // activities met by one teacher and set
  std::vector<std::vector<std::uint32_t>> unit_meetings_;
  std::vector<std::vector<std::uint32_t>> activity_apart_;
  std::vector<std::vector<std::uint32_t>> unit_activities_;
  // Terms, densely numbered: days, weeks, activities, apart rules, meetings, units.
  std::uint32_t day_base_ = 0, week_base_ = 0, activity_base_ = 0, apart_base_ = 0,
                meeting_base_ = 0, unit_base_ = 0, terms_ = 0;
  std::vector<Cost> value_;
  std::vector<Cost> baseline_;
  std::vector<std::uint32_t> breached_;
  std::vector<std::uint32_t> breach_at_;
  std::vector<std::uint32_t> touched_;
  std::vector<std::uint32_t> touched_mark_;
  std::uint32_t touch_round_ = 0;
};

}  // namespace vorne::solver
