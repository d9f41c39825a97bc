#pragma once

// A run's timetable as the search moves it: the model, where each session stands, the unplaced
// sessions, and the indexes that make a move cost what it touches rather than the whole week.
// For every teacher, student set and room, and every day, it lists the sessions placed there,
// so the sessions in the way of a start are found by looking at that start's day only.
//
// The Placement list is kept as the order in which sessions were placed, and written out when
// the search ends; the unplaced list keeps its order, the latest session taken out last.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/model/session_units.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler {

class SearchWeek {
 public:
  // The model must hold exactly the placements given.
  SearchWeek(const std::vector<Occurrence>& occurrences, const SessionUnits& units,
             SchedulingModel& model, const std::vector<Placement>& placements,
             const std::vector<std::size_t>& unplaced);

  const SchedulingModel& model() const { return model_; }
  const SessionUnits& units() const { return units_; }
  const Occurrence& occurrence(std::size_t index) const { return occurrences_[index]; }
  const ActivityRef& activity_of(std::size_t occurrence) const {
    return model_.activity(occurrences_[occurrence].activity_index);
  }

  bool placed(std::size_t occurrence) const { return stamp_[occurrence] != kUnplaced; }
  // Valid only for a placed session.
  const Placement& placement(std::size_t occurrence) const { return at_[occurrence]; }
  const std::vector<std::size_t>& unplaced() const { return unplaced_; }

  // Places the session at the end of the order; it leaves the unplaced list.
  void place(const Placement& p);
  // Takes the session out; it joins the end of the unplaced list.
  void eject(std::size_t occurrence);
  // Drops every locked session from the unplaced list: the search never places one.
  void forget_unplaced_locks();

  // The model and the indexes alone, for trying a move and undoing it: the lists stay as they are.
  void lift(std::size_t occurrence);
  void drop(const Placement& p);
  // Lighter still, for a move that is measured and undone at once: the lists of sessions per
  // teacher, set and room are left as they were.
  void lift_for_trial(std::size_t occurrence);
  void drop_for_trial(const Placement& p);

  std::span<const std::uint32_t> teacher_day(Index teacher, std::uint64_t day) const {
    return teacher_sessions_[model_.person_day(teacher, day)];
  }
  std::span<const std::uint32_t> set_day(Index set, std::uint64_t day) const {
    return set_sessions_[model_.person_day(set, day)];
  }
  std::span<const std::uint32_t> room_day(Index room, std::uint64_t day) const {
    return room_sessions_[model_.person_day(room, day)];
  }
  // The periods of the lessons that name the set, as the report counts a class's day.
  DayMask named_mask(Index set, std::uint64_t day) const { return named_.mask(model_, set, day); }

  // A journal of places and ejections since `mark()`, to undo them with `rewind`.
  std::size_t mark() const { return journal_.size(); }
  void rewind(std::size_t mark);
  // Ends the journal: the moves made so far stay.
  void keep() { journal_.clear(); }

  // Where every session stands, to come back to it.
  struct Saved {
    std::vector<Placement> at;
    std::vector<std::uint64_t> stamp;
    std::vector<std::size_t> unplaced;
  };
  Saved save() const { return {at_, stamp_, unplaced_}; }
  // Back to a saved week, moving only the sessions that differ.
  void load(const Saved& saved);

  // The Placement list in the order the sessions were placed, and the unplaced list.
  std::vector<Placement> placements() const;
  // Puts the week in the state the lists describe, moving only the sessions that differ.
  void restore(const std::vector<Placement>& placements, const std::vector<std::size_t>& unplaced);

 private:
  static constexpr std::uint64_t kUnplaced = ~std::uint64_t{0};

  void index(const Placement& p, int step);
  void count_named(const Placement& p, int step);

  struct Entry {
    bool placed;  // a place (undone by taking it out) or an ejection (undone by putting it back)
    Placement at;
    std::uint64_t stamp;
    std::size_t position;  // in the unplaced list: where a placed session stood
  };
  std::vector<Entry> journal_;

  const std::vector<Occurrence>& occurrences_;
  const SessionUnits& units_;
  SchedulingModel& model_;
  std::vector<Placement> at_;        // [occurrence]
  std::vector<std::uint64_t> stamp_;  // [occurrence]: when it was placed, or kUnplaced
  std::uint64_t next_stamp_ = 0;
  std::vector<std::size_t> unplaced_;
  std::vector<std::vector<std::uint32_t>> teacher_sessions_, set_sessions_, room_sessions_;
  NamedSetDays named_;
  // [occurrence]: the model's index of its option group, looked up once rather than at each drop.
  std::vector<Index> group_of_;
};

}  // namespace vorne::scheduler
