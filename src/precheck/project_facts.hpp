#pragma once

// Facts the issue passes read from the project: teaching periods and the free ones per day, the
// hours of a course, the classes a list of student sets covers, the parallel option subjects,
// and the locked sessions.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/school/activity.hpp"
#include "model/school/student_set.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::precheck {

// One session as the clash and timetable checks see it.
struct PlacedSession {
  std::uint64_t day = 0;
  std::uint64_t period = 0;          // its first period
  std::uint64_t activity_index = 0;  // position in the project's activities
  std::uint64_t block_index = 0;     // position in that activity's blocks
  std::optional<std::string> room;
  friend bool operator==(const PlacedSession&, const PlacedSession&) = default;
};

struct SlotHash {
  std::size_t operator()(const model::TimeSlot& slot) const {
    return std::hash<std::uint64_t>{}(slot.day * 0x9e3779b97f4a7c15ULL ^ slot.period);
  }
};
using SlotSet = std::unordered_set<model::TimeSlot, SlotHash>;

// Indices of the periods that are not breaks, in grid order.
std::vector<std::uint64_t> teaching_periods(const model::TimeGrid& grid);

// For each day of [first_day, end_day), the teaching periods not in `unavailable` (all of them
// without a set).
std::vector<std::uint32_t> free_periods_per_day(const std::vector<std::uint64_t>& teaching,
                                                const SlotSet* unavailable, std::uint64_t first_day,
                                                std::uint64_t end_day);

// One past the last period a session starting at `period` covers, held at the end of the grid's
// periods: the covered periods worth walking, whatever the stored duration.
std::uint64_t covered_end_in_grid(const model::TimeGrid& grid, std::uint64_t period,
                                  std::uint64_t length);

// The sum of the block durations, 0 counting as 1; 1 for a course without blocks. Summed in 64
// bits, so no stored duration can wrap it.
std::uint64_t activity_hours(const model::Activity& activity);

// Student sets by id; the first record wins when two share one.
class StudentSetIndex {
 public:
  explicit StudentSetIndex(const std::vector<model::StudentSet>& sets);
  const model::StudentSet* find(std::string_view id) const;

 private:
  std::unordered_map<std::string_view, const model::StudentSet*> sets_;
};

// The class ids a list of student sets covers: each listed set of level Class, and every member
// class id of each listed set. Sorted by bytes, without repeats.
std::vector<std::string> expand_to_class_ids(const StudentSetIndex& sets,
                                             const std::vector<std::string>& ids);

// The student sets of level Class, in project order.
std::vector<const model::StudentSet*> class_student_sets(
    const std::vector<model::StudentSet>& sets);

// Option group id to the subjects of its courses.
using OptionGroupSubjects = std::map<std::string, std::set<std::string>>;
using SubjectPair = std::pair<std::string, std::string>;

// Both orders of every pair of two different subjects taught in one option group.
std::set<SubjectPair> option_group_subject_pairs(const OptionGroupSubjects& groups);

// Class id to subject id to weekly hours.
using ClassHours = std::unordered_map<std::string, std::map<std::string, std::uint64_t>>;

// The listed classes, in order, that have hours for the subject, with those hours.
std::vector<std::pair<std::string, std::uint64_t>> subject_hours_of_classes(
    const std::vector<std::string>& class_ids, const ClassHours& hours,
    const std::string& subject_id);

// One session per locked block: courses in project order, blocks in block order, no room.
std::vector<PlacedSession> locked_placed_sessions(const std::vector<model::Activity>& activities);

}  // namespace vorne::precheck
