/*
 * Keeps a timetable under search in step with a SchedulingModel, so that moves can be tried, made
 * and undone cheaply. Placing and ejecting go through drop and lift, which change the model, the
 * per-day session lists and the named counts together, while a journal records what rewind needs
 * to reverse them. Stamps record the order of placement and mark what is unplaced. load and
 * restore jump to another whole state by touching just the occurrences that differ, and they empty
 * the journal.
 */
#include "scheduler/search/indexed_week.hpp"

#include <algorithm>

#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {
namespace {

// Removal overwrites the entry with the last one and shrinks the list, so order is not kept:
// taking 4 from [4, 7, 9] leaves [9, 7]. Removing an absent occurrence does nothing.
void add_or_remove(std::vector<std::uint32_t>& sessions, std::uint32_t occurrence, int step) {
  if (step > 0) {
    sessions.push_back(occurrence);
    return;
  }
  const auto found = std::find(sessions.begin(), sessions.end(), occurrence);
  if (found == sessions.end()) return;
  *found = sessions.back();
  sessions.pop_back();
}

}  // namespace

// The given placements are indexed here but not placed in the model, so the model must already
// hold them. Stamps follow the order of the list.
SearchWeek::SearchWeek(const std::vector<Occurrence>& occurrences, const SessionUnits& units,
                       SchedulingModel& model, const std::vector<Placement>& placements,
                       const std::vector<std::size_t>& unplaced)
    : occurrences_(occurrences),
      units_(units),
      model_(model),
      at_(occurrences.size()),
      stamp_(occurrences.size(), kUnplaced),
      unplaced_(unplaced),
      teacher_sessions_(model.rules().teacher_ids.size() * model.days()),
      set_sessions_(model.rules().student_set_ids.size() * model.days()),
      room_sessions_(model.rules().room_ids.size() * model.days()),
      named_(model) {
  group_of_ = occurrence_groups(model, occurrences);
  for (const Placement& p : placements) {
    at_[p.occurrence_index] = p;
    stamp_[p.occurrence_index] = next_stamp_++;
    index(p, +1);
  }
}

// A step of -1 must get the same placement that +1 got, because its day selects the lists and its
// period the mask to uncount.
void SearchWeek::index(const Placement& p, int step) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  const ActivityRef& activity = model_.activity(o.activity_index);
  const DayMask covered = model_.block_mask(p.day, p.period, o.duration);
  if (covered == 0) return;  // a lock off the grid: the model holds nothing of it either
  const auto occurrence = static_cast<std::uint32_t>(p.occurrence_index);
  for (Index teacher : activity.teachers) {
    add_or_remove(teacher_sessions_[model_.person_day(teacher, p.day)], occurrence, step);
  }
  for (Index set : activity.occupied_sets) {
    add_or_remove(set_sessions_[model_.person_day(set, p.day)], occurrence, step);
  }
  if (p.room != kNone) {
    add_or_remove(room_sessions_[model_.person_day(p.room, p.day)], occurrence, step);
  }
  named_.count(model_, activity, p.day, covered, step);
}

void SearchWeek::count_named(const Placement& p, int step) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  const DayMask covered = model_.block_mask(p.day, p.period, o.duration);
  if (covered != 0) named_.count(model_, model_.activity(o.activity_index), p.day, covered, step);
}

// Updates the model and named counts but leaves the session lists, stamp and journal alone. A
// trial must end with the occurrence back where it began, since lift later searches the lists of
// the day held in at_.
void SearchWeek::lift_for_trial(std::size_t occurrence) {
  const Placement& p = at_[occurrence];
  const Occurrence& o = occurrences_[occurrence];
  unplace_occurrence(model_, model_.activity(o.activity_index), o.duration, p.day, p.period,
                     p.room);
  count_named(p, -1);
}

void SearchWeek::drop_for_trial(const Placement& p) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  at_[p.occurrence_index] = p;
  place_occurrence(model_, model_.activity(o.activity_index), o.duration, p.day, p.period, p.room,
                   group_of_[p.occurrence_index]);
  count_named(p, +1);
}

// Leaves at_ and the stamp as they were; callers that need the occurrence marked unplaced set the
// stamp themselves.
void SearchWeek::lift(std::size_t occurrence) {
  const Placement& p = at_[occurrence];
  const Occurrence& o = occurrences_[occurrence];
  unplace_occurrence(model_, model_.activity(o.activity_index), o.duration, p.day, p.period,
                     p.room);
  index(p, -1);
}

void SearchWeek::drop(const Placement& p) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  at_[p.occurrence_index] = p;
  place_occurrence(model_, model_.activity(o.activity_index), o.duration, p.day, p.period, p.room,
                   group_of_[p.occurrence_index]);
  index(p, +1);
}

void SearchWeek::place(const Placement& p) {
  const auto found = std::find(unplaced_.begin(), unplaced_.end(), p.occurrence_index);
  // Saved before the stamp and the unplaced list change, as rewind needs both old values.
  journal_.push_back({true, p, stamp_[p.occurrence_index],
                      static_cast<std::size_t>(found - unplaced_.begin())});
  drop(p);
  stamp_[p.occurrence_index] = next_stamp_++;
  if (found != unplaced_.end()) unplaced_.erase(found);
}

// The occurrence joins the end of the unplaced list, which is why rewind can undo this with
// pop_back.
void SearchWeek::eject(std::size_t occurrence) {
  journal_.push_back({false, at_[occurrence], stamp_[occurrence], unplaced_.size()});
  lift(occurrence);
  stamp_[occurrence] = kUnplaced;
  unplaced_.push_back(occurrence);
}

// A mark is an earlier journal size. Entries are undone newest first, so each one meets the
// unplaced list as its own move left it.
void SearchWeek::rewind(std::size_t mark) {
  while (journal_.size() > mark) {
    const Entry entry = journal_.back();
    journal_.pop_back();
    const std::size_t occurrence = entry.at.occurrence_index;
    if (entry.placed) {
      lift(occurrence);
      stamp_[occurrence] = entry.stamp;
      if (entry.stamp == kUnplaced) {
        // With [5, 8, 2] unplaced, placing 8 records position 1 and leaves [5, 2]; inserting at 1
        // gives [5, 8, 2] again.
        unplaced_.insert(unplaced_.begin() + static_cast<std::ptrdiff_t>(entry.position),
                         occurrence);
      }
    } else {
      unplaced_.pop_back();
      drop(entry.at);
      stamp_[occurrence] = entry.stamp;
    }
  }
}

void SearchWeek::forget_unplaced_locks() {
  std::erase_if(unplaced_, [&](std::size_t index) { return occurrences_[index].lock.has_value(); });
}

// Sorted by stamp, so an occurrence that was ejected and placed again comes last, unless rewind
// gave it back its old stamp.
std::vector<Placement> SearchWeek::placements() const {
  std::vector<std::size_t> order;
  for (std::size_t index = 0; index < stamp_.size(); ++index) {
    if (stamp_[index] != kUnplaced) order.push_back(index);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return stamp_[a] < stamp_[b]; });
  std::vector<Placement> list;
  list.reserve(order.size());
  for (std::size_t index : order) list.push_back(at_[index]);
  return list;
}

void SearchWeek::load(const Saved& saved) {
  journal_.clear();
  for (std::size_t index = 0; index < occurrences_.size(); ++index) {
    const bool was = saved.stamp[index] != kUnplaced;
    if (placed(index) && (!was || !(saved.at[index] == at_[index]))) lift(index);
  }
  // Lifting kept at_ unchanged, so a moved occurrence still differs from its saved place here and
  // is dropped there.
  for (std::size_t index = 0; index < occurrences_.size(); ++index) {
    const bool was = saved.stamp[index] != kUnplaced;
    const bool here = placed(index) && saved.at[index] == at_[index];
    if (was && !here) drop(saved.at[index]);
  }
  stamp_ = saved.stamp;
  unplaced_ = saved.unplaced;
}

void SearchWeek::restore(const std::vector<Placement>& placements,
                         const std::vector<std::size_t>& unplaced) {
  journal_.clear();
  std::vector<std::optional<Placement>> wanted(occurrences_.size());
  for (const Placement& p : placements) wanted[p.occurrence_index] = p;
  for (std::size_t index = 0; index < occurrences_.size(); ++index) {
    // An empty optional differs from any placement, so occurrences missing from the wanted list
    // are lifted too. Clearing the stamp lets the next loop see them as not placed.
    if (placed(index) && wanted[index] != at_[index]) {
      lift(index);
      stamp_[index] = kUnplaced;
    }
  }
  for (const Placement& p : placements) {
    if (!placed(p.occurrence_index)) drop(p);
    // Unmoved occurrences get a fresh stamp as well, so placements() returns the order given here.
    stamp_[p.occurrence_index] = next_stamp_++;
  }
  unplaced_ = unplaced;
}

}  // namespace vorne::scheduler
