/*
 * Derives small facts from the project's grid, courses and student sets, mostly as free functions
 * that keep no state. Period results stay positions in the full grid, so they can be compared with
 * stored slots. StudentSetIndex is built first and then passed to expand_to_class_ids to resolve
 * ids. The index and class_student_sets hand out pointers into the caller's student sets, which
 * must stay alive and unmoved while those are used.
 */
#include "precheck/project_facts.hpp"

#include <algorithm>

namespace vorne::precheck {

// Breaks leave gaps in the numbering: with five periods and a break at index 2, the result is 0,
// 1, 3, 4.
std::vector<std::uint64_t> teaching_periods(const model::TimeGrid& grid) {
  std::vector<std::uint64_t> periods;
  for (std::uint64_t period = 0; period < grid.periods.size(); ++period) {
    if (!grid.periods[period].is_break) periods.push_back(period);
  }
  return periods;
}

// Entry 0 belongs to first_day, not to day 0, and an empty day range gives an empty list.
std::vector<std::uint32_t> free_periods_per_day(const std::vector<std::uint64_t>& teaching,
                                                const SlotSet* unavailable, std::uint64_t first_day,
                                                std::uint64_t end_day) {
  std::vector<std::uint32_t> counts;
  for (std::uint64_t day = first_day; day < end_day; ++day) {
    std::uint32_t free = 0;
    for (const std::uint64_t period : teaching) {
      free += unavailable == nullptr || !unavailable->contains({day, period});
    }
    counts.push_back(free);
  }
  return counts;
}

std::uint64_t covered_end_in_grid(const model::TimeGrid& grid, std::uint64_t period,
                                  std::uint64_t length) {
  const std::uint64_t periods = grid.periods.size();
  // The start is tested first so that the subtraction cannot wrap, and the length is compared with
  // what remains so that the addition cannot overflow. In a grid of 8 periods, a start at 6 with
  // length 1 ends at 7, while length 4 exceeds the 2 remaining and ends at 8.
  return period >= periods || length > periods - period ? periods : period + length;
}

std::uint64_t activity_hours(const model::Activity& activity) {
  if (activity.blocks.empty()) return 1;
  std::uint64_t hours = 0;
  // Blocks of 2, 0 and 1 give 2 + 1 + 1 = 4.
  for (const auto& block : activity.blocks) hours += block.duration == 0 ? 1 : block.duration;
  return hours;
}

// The keys are views of the ids inside the given records, so nothing is copied, and changing or
// moving those records would invalidate the index. emplace leaves an existing key alone, which is
// what makes the first record win.
StudentSetIndex::StudentSetIndex(const std::vector<model::StudentSet>& sets) {
  sets_.reserve(sets.size());
  for (const auto& set : sets) sets_.emplace(set.id, &set);
}

const model::StudentSet* StudentSetIndex::find(std::string_view id) const {
  const auto found = sets_.find(id);
  return found == sets_.end() ? nullptr : found->second;
}

// Ids without a record are skipped, but member class ids are taken as listed, without a lookup. A
// set of another level contributes only its members, not its own id.
std::vector<std::string> expand_to_class_ids(const StudentSetIndex& sets,
                                             const std::vector<std::string>& ids) {
  std::vector<std::string> classes;
  for (const auto& id : ids) {
    const model::StudentSet* set = sets.find(id);
    if (set == nullptr) continue;
    if (set->level == model::StudentSetLevel::Class) classes.push_back(id);
    classes.insert(classes.end(), set->member_class_ids.begin(), set->member_class_ids.end());
  }
  // unique drops only adjacent repeats, so the sort has to come first.
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  return classes;
}

std::vector<const model::StudentSet*> class_student_sets(
    const std::vector<model::StudentSet>& sets) {
  std::vector<const model::StudentSet*> classes;
  for (const auto& set : sets) {
    if (set.level == model::StudentSetLevel::Class) classes.push_back(&set);
  }
  return classes;
}

std::set<SubjectPair> option_group_subject_pairs(const OptionGroupSubjects& groups) {
  std::set<SubjectPair> pairs;
  for (const auto& [group, subjects] : groups) {
    // Walking the same subjects twice yields both (a, b) and (b, a), so a later lookup need not
    // order its pair. A group with a single subject yields nothing.
    for (const auto& a : subjects) {
      for (const auto& b : subjects) {
        if (a != b) pairs.emplace(a, b);
      }
    }
  }
  return pairs;
}

// A class without an entry for the subject is left out rather than given 0, but an entry that
// stores 0 hours is kept.
std::vector<std::pair<std::string, std::uint64_t>> subject_hours_of_classes(
    const std::vector<std::string>& class_ids, const ClassHours& hours,
    const std::string& subject_id) {
  std::vector<std::pair<std::string, std::uint64_t>> having;
  for (const auto& class_id : class_ids) {
    const auto of_class = hours.find(class_id);
    if (of_class == hours.end()) continue;
    const auto of_subject = of_class->second.find(subject_id);
    if (of_subject != of_class->second.end()) having.emplace_back(class_id, of_subject->second);
  }
  return having;
}

std::vector<PlacedSession> locked_placed_sessions(const std::vector<model::Activity>& activities) {
  std::vector<PlacedSession> sessions;
  for (std::uint64_t activity = 0; activity < activities.size(); ++activity) {
    const auto& blocks = activities[activity].blocks;
    for (std::uint64_t block = 0; block < blocks.size(); ++block) {
      const auto& lock = blocks[block].locked_slot;
      // The lock's day and period are copied without a grid check, so a user of these sessions
      // must cope with positions past the grid.
      if (lock) sessions.push_back({lock->day, lock->period, activity, block, std::nullopt});
    }
  }
  return sessions;
}

}  // namespace vorne::precheck
