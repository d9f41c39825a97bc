#pragma once

// The scheduler's working view of one project. Facts (the grid, the interned identifiers and the
// compiled hard rules) are kept apart from decisions (the occupancy of the blocks placed so far),
// so that a new attempt only clears the occupancy.
//
// Every identifier is interned once: teachers, student sets, rooms, subjects, activity ids and
// option groups are dense indexes. A day is a 64-bit word whose bit p is period p; the model holds
// grids of up to 64 periods a day, and a block reaching period 64 or beyond does not fit.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/institution.hpp"
#include "model/school/activity.hpp"
#include "model/school/time_grid.hpp"
#include "scheduler/model/day_measures.hpp"
#include "scheduler/model/id_table.hpp"

namespace vorne::scheduler {

inline constexpr std::uint64_t kMaxPeriods = 64;

// Slots a teacher avoids with one subject or one student set.
struct PairedAvoid {
  Index other = kNone;         // the subject or the student set
  std::vector<DayMask> slots;  // per day
};

// The hard rules of one teacher or one student set.
struct PersonRules {
  std::vector<DayMask> unavailable;  // per day; empty when the person has none
  std::vector<DayMask> avoid;        // per day; empty when the person has none
  std::optional<std::uint32_t> max_per_day;
  std::optional<std::uint32_t> max_days_per_week;
  std::optional<std::uint32_t> max_consecutive_hours;
  std::optional<std::uint32_t> max_holes_per_day;
  std::optional<std::uint32_t> min_gaps;          // teachers only
  std::optional<std::uint32_t> consecutive_days;  // teachers only
  std::vector<PairedAvoid> subject_avoid;         // teachers only
  std::vector<PairedAvoid> set_avoid;             // teachers only: sets the lesson names
};

// An activity as the hot path reads it: its identifiers interned.
struct ActivityRef {
  Index id = kNone;  // the activity's id text: two activities with one id share their days
  Index subject = kNone;
  Index group = kNone;  // its option group
  std::vector<Index> teachers;
  std::vector<Index> own_sets;       // its student_set_ids
  std::vector<Index> occupied_sets;  // its sets, each group followed by its member classes
  Index fixed_room = kNone;
  std::vector<Index> preferred_rooms;
  bool later_blocks_on_other_days = false;  // two blocks or more, every later one DifferentDay
};

struct ProjectRoom {
  Index room = kNone;
  std::string short_label;
};

struct ModelRules {
  IdTable teacher_ids, student_set_ids, room_ids, subject_ids, activity_ids, group_ids;
  std::vector<PersonRules> teachers, student_sets;
  std::vector<std::vector<DayMask>> room_unavailable;    // [room] per day; empty when none
  std::vector<std::vector<DayMask>> subject_avoid;       // [subject] per day; empty when none
  std::vector<std::vector<Index>> not_same_day;          // [activity id] the activities it avoids
  std::vector<std::vector<Index>> group_member_classes;  // [student set]
  bool same_class_once_per_day = false;
  std::optional<std::uint64_t> one_hour_blocks_from_period;
  std::vector<ActivityRef> activities;     // by position in the project's activities
  std::vector<ProjectRoom> project_rooms;  // in project order
};

struct ClassMeeting {
  Index activity = kNone;
  Index student_set = kNone;
  friend bool operator==(const ClassMeeting&, const ClassMeeting&) = default;
};

// Per-person-day tables are indexed [person * days + day]; per-cell tables
// [(person * days + day) * cell_periods + period].
//
// `set_busy` and `set_intervals` hold every lesson that occupies a set, a class's option-group
// lessons included; `set_own_busy` only the lessons that name the set, which is how the finished
// timetable's report measures a set's holes.
//
// Two tables are kept only where a rule reads them, since every placement and removal in the
// searches pays for them: a set's intervals when the set has a minimum-gap rule (sets have none
// today), and `teacher_classes` under the rule that a teacher meets a class once a day.
struct Occupancy {
  std::vector<DayMask> teacher_busy, set_busy, room_busy, set_own_busy;
  std::vector<std::uint32_t> teacher_count, set_count, room_count, set_own_count;  // per cell
  std::vector<Index> set_group;  // option group of the latest occupant still present
  std::vector<std::vector<DayInterval>> teacher_intervals, set_intervals;
  std::vector<std::vector<ClassMeeting>> teacher_classes;
  std::vector<std::uint32_t> activity_blocks;  // [activity id * days + day]
};

class SchedulingModel {
 public:
  std::uint64_t days() const { return days_; }
  std::uint64_t periods() const { return periods_; }
  std::uint64_t cell_periods() const { return cell_periods_; }
  DayMask break_mask() const { return break_mask_; }
  // Bit p: the clock stops between period p and period p + 1 (no period covers that time).
  DayMask gap_after_mask() const { return gap_after_mask_; }
  std::vector<std::uint64_t> break_periods() const;

  // The covered periods of a block as a mask; 0 when it leaves the grid, covers a break, spans
  // a gap in the grid's clock or lasts 0 periods. Overflow-safe for any period and duration.
  // Inline: every placement and every feasibility test asks it first.
  DayMask block_mask(std::uint64_t day, std::uint64_t period, std::uint32_t duration) const {
    if (day >= days_ || duration == 0) return 0;
    if (period > cell_periods_ || duration > cell_periods_ - period) return 0;
    const DayMask run = duration >= 64 ? ~DayMask{0} : (DayMask{1} << duration) - 1;
    const DayMask covered = run << period;
    // Bits p .. p + duration - 2: the joins between the covered periods.
    const DayMask joins = covered & (covered >> 1);
    return (covered & break_mask_) != 0 || (joins & gap_after_mask_) != 0 ? 0 : covered;
  }

  const ModelRules& rules() const { return *rules_; }
  const Occupancy& occupancy() const { return occupancy_; }
  const ActivityRef& activity(std::size_t activity_index) const {
    return rules_->activities[activity_index];
  }
  // For an activity that is not the project's: unknown identifiers are interned and get no rules.
  ActivityRef compile_activity(const model::Activity& activity);
  Index room_index(std::string_view room_id) const { return rules_->room_ids.find(room_id); }
  Index group_index(const std::optional<std::string>& group) const;

  std::size_t person_day(Index person, std::uint64_t day) const { return person * days_ + day; }
  std::size_t cell(Index person, std::uint64_t day, std::uint64_t period) const {
    return person_day(person, day) * cell_periods_ + period;
  }

  // Clears every placement and keeps the rules: the start of a new attempt.
  void reset_occupancy();

 private:
  friend SchedulingModel build_scheduling_model(const model::Institution& project);
  friend class ModelBuilder;
  friend void place_occurrence(SchedulingModel&, const ActivityRef&, std::uint32_t, std::uint64_t,
                               std::uint64_t, Index, Index);
  friend void unplace_occurrence(SchedulingModel&, const ActivityRef&, std::uint32_t, std::uint64_t,
                                 std::uint64_t, Index);
  void size_tables();  // grows rules and occupancy to the number of interned identifiers
  // The rules to change: a copy of the model shares its rules with the original (an attempt's
  // copy costs the occupancy only), and takes its own the first time it changes them.
  ModelRules& own_rules();

  std::uint64_t days_ = 0;
  std::uint64_t periods_ = 0;
  std::uint64_t cell_periods_ = 0;  // periods held by the model: at most 64
  DayMask break_mask_ = 0;
  DayMask gap_after_mask_ = 0;
  std::shared_ptr<ModelRules> rules_ = std::make_shared<ModelRules>();
  Occupancy occupancy_;
};

// A new model of the project with nothing placed. Never fails on the project's content.
SchedulingModel build_scheduling_model(const model::Institution& project);

// The slots of a block starting at (day, period), or none when it does not fit.
std::optional<std::vector<model::TimeSlot>> block_slots(const SchedulingModel& model,
                                                        std::uint64_t day, std::uint64_t period,
                                                        std::uint32_t duration);

// The student sets that an activity taught to `student_set_ids` occupies: each set, followed by
// the member classes of a set of level Group. Repeats stay.
std::vector<std::string> occupied_student_sets(const SchedulingModel& model,
                                               const std::vector<std::string>& student_set_ids);

}  // namespace vorne::scheduler
