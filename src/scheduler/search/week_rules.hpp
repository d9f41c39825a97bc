#pragma once

// The rules on the shape of a week that no single block can be refused for, and how far a
// timetable is from them: a day present below its minimum, a teacher's present days with a day
// off between them, or a class's day with too many holes between the lessons that name it (the
// feasibility test counts the lessons of its groups too, the report does not). The end-of-run
// repair measures its moves with these.

#include <cstdint>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

struct DayRule {
  enum class Kind { Minimum, UnbrokenDays, MaxHoles };
  Kind kind = Kind::Minimum;
  bool teacher = false;
  Index person = kNone;
  std::uint32_t limit = 0;  // the minimum of periods, or the most holes
};

// One person's days, as period masks.
using Week = std::vector<DayMask>;

// What the rule counts against a week: periods missing, days off inside it, or holes too many.
std::uint64_t week_cost(const DayRule& rule, const Week& week, DayMask breaks);

// What a Minimum or a MaxHoles rule counts against one day.
std::uint64_t day_cost(const DayRule& rule, DayMask day, DayMask breaks);

// The breaches the report lists for the rule: one per day at fault for a Minimum or a MaxHoles
// rule, one for the whole week for UnbrokenDays.
std::uint64_t broken_days(const DayRule& rule, const Week& week, DayMask breaks);

// Whether the rule asks for a change on this day: present but short, a day off in the middle of
// the week, or too many holes.
bool wants_change(const DayRule& rule, const Week& week, std::uint64_t day, DayMask breaks);

bool lists_index(const std::vector<Index>& ids, Index id);
// Two lessons that cannot overlap: a teacher or a class in common.
bool shares_person(const ActivityRef& a, const ActivityRef& b);

// The hard week rules of a project, as they apply to the model's teachers and student sets.
std::vector<DayRule> collect_week_rules(const model::Institution& project,
                                        const SchedulingModel& model);

// A student set's days as the report counts them: the periods of the lessons that name it, kept
// per cell so that a session can be taken out and put back.
class NamedSetDays {
 public:
  NamedSetDays() = default;
  explicit NamedSetDays(const SchedulingModel& model);

  DayMask mask(const SchedulingModel& model, Index set, std::uint64_t day) const {
    return mask_[model.person_day(set, day)];
  }
  // Adds (+1) or removes (-1) a block's periods from the days of the sets it names.
  void count(const SchedulingModel& model, const ActivityRef& activity, std::uint64_t day,
             DayMask covered, int step);

 private:
  std::vector<std::uint32_t> count_;  // [set-day cell]: lessons naming the set there
  std::vector<DayMask> mask_;         // [set-day]
};

// The hard week rules of a project and the weeks of a timetable. A student set's days are those
// of the lessons that name it, as the report counts them, kept per cell so that a session can be
// taken out and put back.
class WeekRules {
 public:
  WeekRules(const model::Institution& project, const std::vector<Occurrence>& occurrences,
            const SchedulingModel& model, const std::vector<Placement>& placements);

  std::uint64_t total() const;
  bool empty() const { return rules_.empty(); }

 protected:
  DayMask mask(bool teacher, Index person, std::uint64_t day) const;
  Week week(const DayRule& rule) const;
  // The same masks written into `days`, for loops that keep one Week from rule to rule.
  void fill_week(const DayRule& rule, Week& days) const;
  const ActivityRef& activity_of(const Placement& p) const;
  // Adds (+1) or removes (-1) the session's periods from the days of the sets it names.
  void count_own(const Placement& p, int step);

  const std::vector<Occurrence>& occurrences_;
  std::vector<DayRule> rules_;

 private:
  const SchedulingModel& measured_;
  NamedSetDays named_;
};

}  // namespace vorne::scheduler
